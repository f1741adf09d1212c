/*
 * Turns a project manager's tree of report components into a byte buffer and back. Save writes the
 * header fields, then walks the ownership tree depth first: for each component it writes the class
 * code, name, parent link and properties, then the count of owned components followed by each of
 * them. Load reads the same order and rebuilds the tree through MakeComponent. Some links cannot
 * be set while reading, because their targets may come later: parents other than the owner, a
 * report's first page and page list, and each page's goto target. These are kept as names and
 * resolved once every component exists. An unknown class code or a negative count makes Load
 * throw.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "report/arena.h"
#include "report/document.h"
#include "document_private.h"
#include "text/catalogue.h"

namespace quorvel::report {

using internal::ClassBaseName;
using internal::CodeOf;
using internal::CodeOfClass;
using internal::IsReservedName;
using internal::kPage;
using internal::kReport;
using internal::MakeComponent;

namespace internal {

// IsReservedName compares a name with each entry through SameName; any match makes the name
// reserved.
const char* const kReservedNames[] = {"IMPORT", "CONST",    "TYPE",
                                      "VAR",    "FUNCTION", "IMPLEMENTATION",
                                      "END",    "CREATION", "DESTRUCTION"};

bool IsReservedName(std::string_view name) {
  for (const char* r : kReservedNames) {
    if (SameName(name, r)) return true;
  }
  return false;
}

// "Text" for TReportText: without the leading T and a leading "Report".
std::string ClassBaseName(std::string_view class_name) {
  std::string_view base = class_name;
  // Either case of the leading T is dropped, then "report" matched through SameName, so
  // "TReportText" becomes "ReportText" and then "Text".
  if (!base.empty() && (base[0] == 'T' || base[0] == 't')) base.remove_prefix(1);
  if (base.size() >= 6 && SameName(base.substr(0, 6), "report")) base.remove_prefix(6);
  return std::string(base);
}

// Comparison is exact and case-sensitive, and an unknown name throws EReportClass rather than
// yielding a default code. MakeComponent is the inverse, so a code added here needs a case there
// too, or Load throws when it reads the code.
uint8_t CodeOfClass(std::string_view name) {
  if (name == TReportText::kClassName) return kText;
  if (name == TReportHLine::kClassName) return kHLine;
  if (name == TReportVLine::kClassName) return kVLine;
  if (name == TReportLine::kClassName) return kLine;
  if (name == "TReportPage") return kPage;
  if (name == "TReport") return kReport;
  throw EReportClass("Class not registered: \"" + std::string(name) + "\"");
}

// Load relies on this to build each stored component with its owner; any code not listed throws
// EReportClass.
std::unique_ptr<TReportComponent> MakeComponent(uint8_t code, TReportComponent* owner) {
  switch (code) {
    case kText:
      return std::make_unique<TReportText>(owner);
    case kHLine:
      return std::make_unique<TReportHLine>(owner);
    case kVLine:
      return std::make_unique<TReportVLine>(owner);
    case kLine:
      return std::make_unique<TReportLine>(owner);
    case kPage:
      return std::make_unique<TReportPage>(owner);
    case kReport:
      return std::make_unique<TReport>(owner);
  }
  throw EReportClass("Class not registered: code " + text::Number(code));
}

}  // namespace internal

std::vector<uint8_t> TProjectManager::Save() const {
  // About 80 bytes a component: reserving once spares the copies of a growing buffer. The
  // reports' pages and their items make the estimate; deeper levels are not worth a visit.
  size_t estimate = 1;
  // The estimate counts one plus each page and its direct items. For example, two reports of three
  // pages with ten items each give 1 + 6 * 11 = 67, reserving 6432 bytes.
  for (const TReportComponent* report : Components()) {
    for (const TReportComponent* page : report->Components()) {
      estimate += 1 + page->Components().size();
    }
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(96 * estimate);
  ByteWriter out(bytes);
  out.String(file_name_);
  out.I32(units_);
  out.F64(units_factor_);
  out.String(active_report_ ? active_report_->Name() : std::string());
  // The record of one component holds its code and name, then a flag for whether its parent is its
  // owner. The parent's full name follows only when it is not, and is empty when there is no
  // parent. Properties come next, then the owned count and each owned component in turn. Load
  // reads the fields in exactly this order, so a change on one side needs the same change on the
  // other. std::function lets the lambda call itself.
  std::function<void(const TReportComponent&)> save = [&](const TReportComponent& c) {
    out.U8(CodeOf(c));
    out.String(c.Name());
    bool parent_is_owner = c.Parent() == c.Owner();
    out.U8(parent_is_owner ? 1 : 0);
    if (!parent_is_owner) out.String(c.Parent() ? c.Parent()->FullName() : std::string());
    c.SaveProperties(out);
    out.I32(static_cast<int32_t>(c.Components().size()));
    for (const TReportComponent* owned : c.Components()) save(*owned);
  };
  // The top-level count follows the four header fields, as Load expects.
  out.I32(static_cast<int32_t>(Components().size()));
  for (const TReportComponent* c : Components()) save(*c);
  return bytes;
}

void TProjectManager::Load(const std::vector<uint8_t>& bytes) {
  // Clearing first empties reports_, global_pages_ and the owned tree, because loading only
  // appends to them.
  Clear();
  // The manager's arena is in scope for the whole load, as it is when AddReport and AddPage make
  // components.
  Arena::Scope in_project(ArenaOf(*this));
  ByteReader in(bytes);
  file_name_ = in.String();
  units_ = in.I32();
  units_factor_ = in.F64();
  std::string active = in.String();
  std::vector<std::pair<TReportComponent*, std::string>> other_parents;
  std::function<void(TReportComponent&)> load = [&](TReportComponent& owner) {
    uint8_t code = in.U8();
    // A view into bytes, which live for the whole load, so no copy is made before SetName uses it.
    std::string_view name = in.StringView();
    bool parent_is_owner = in.U8() != 0;
    std::string parent_name = parent_is_owner ? std::string() : in.String();
    std::unique_ptr<TReportComponent> made = MakeComponent(code, &owner);
    TReportComponent* c = made.get();
    // The component joins its owner before it is named and parented.
    owner.AddOwned(std::move(made));
    c->SetName(name);
    if (parent_is_owner) {
      c->SetParent(&owner);
    } else if (!parent_name.empty()) {
      // A parent other than the owner may not be read yet, so its full name is queued for the pass
      // after the tree is built. An empty name leaves the component without a parent.
      other_parents.emplace_back(c, parent_name);
    }
    c->LoadProperties(in);
    // Only reports owned directly by the manager join reports_. A page goes to its report's
    // pages_, or to global_pages_ when the manager owns it; a page under any other owner is in
    // neither list.
    if (code == kReport) {
      if (&owner == this) reports_.push_back(static_cast<TReport*>(c));
    } else if (code == kPage) {
      auto* page = static_cast<TReportPage*>(c);
      if (auto* r = dynamic_cast<TReport*>(&owner)) {
        r->pages_.push_back(page);
      } else if (&owner == this) {
        global_pages_.push_back(page);
      }
    }
    int32_t n = in.I32();
    // A negative count means the input is corrupt, so it throws with the reader's position.
    if (n < 0) throw StreamReadError("Bad component count", in.Position());
    if (n > 0) {
      c->Owned().names.Reserve(static_cast<size_t>(n));
      c->Owned().order.reserve(static_cast<size_t>(n));
    }
    for (int32_t i = 0; i < n; ++i) load(*c);
  };
  int32_t n = in.I32();
  if (n < 0) throw StreamReadError("Bad component count", in.Position());
  for (int32_t i = 0; i < n; ++i) load(*this);
  // Resolve the links by name once every object exists.
  for (auto& [c, parent_name] : other_parents) {
    if (TReportComponent* p = FindByFullName(parent_name)) c->SetParent(p);
  }
  // The active report is looked up by name among the manager's components. A name that finds
  // something other than a TReport leaves no active report.
  active_report_ = active.empty() ? nullptr : dynamic_cast<TReport*>(FindComponent(active));
  for (TReport* report : reports_) {
    // The names read by TReport::LoadProperties can be turned into pointers only now, when every
    // page exists.
    report->first_page_ =
        dynamic_cast<TReportPage*>(report->FindComponent(report->first_page_name_));
    report->page_list_.clear();
    for (const std::string& name : report->page_list_names_) {
      // Entries were saved as full names such as "Report1.Page2", and only the part after the
      // first dot is looked up in this report. An entry that finds no page stays in the list as
      // null, keeping the list's length.
      size_t dot = name.find('.');
      report->page_list_.push_back(dynamic_cast<TReportPage*>(
          report->FindComponent(dot == std::string::npos ? name : name.substr(dot + 1))));
    }
    for (TReportPage* page : report->pages_) {
      if (page->goto_name_.empty()) continue;
      // A goto name holds the holder before the dot and the page after it. For example,
      // "Report2.Page1" finds Report2 among the manager's components, then Page1 in it. A name
      // without a dot, or with an unknown holder, leaves goto_page_ null.
      size_t dot = page->goto_name_.find('.');
      std::string owner = page->goto_name_.substr(0, dot);
      TReportComponent* holder = FindComponent(owner);
      page->goto_page_ =
          holder && dot != std::string::npos
              ? dynamic_cast<TReportPage*>(holder->FindComponent(page->goto_name_.substr(dot + 1)))
              : nullptr;
    }
  }
}

}  // namespace quorvel::report
