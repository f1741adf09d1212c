/*
 * An editor for a book's front-matter checkboxes and its ordered list of sections. The list lives
 * in sections_ and is mirrored in a table with one row per section. Each row's kind, level, count
 * and layout widgets write straight into sections_, and the name column is read back through
 * itemChanged. Every edit emits changed. Fill copies the state into a BookOptions, and Show loads
 * it back. ShowSections rebuilds all rows from sections_ and must run after any insert, erase or
 * swap, because the row handlers find their section by row index.
 */
#include "app/book_part.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>

#include "pages/book.h"
#include "puzzle/kinds.h"
#include "puzzle/variant.h"

namespace quorvel::app {
namespace {

// The layouts of a section as the table offers them, and what each means.
struct LayoutChoice {
  const char* caption;
  // Puzzles printed on one page.
  int per_page;
  bool candidates;
};
// The layout box lists these in array order, so its index is an index into this array, both in
// LayoutIndex and in the layout handler.
constexpr LayoutChoice kLayouts[] = {
    {"1", 1, false}, {QT_TR_NOOP("1 + candidates"), 1, true}, {"2", 2, false}, {"4", 4, false}};

// Returns the entry whose per_page and candidates both match: 2 pages without candidates gives 2.
// A pair not listed, such as 2 with candidates, falls back to 0, the single-puzzle layout.
int LayoutIndex(const pages::Section& s) {
  // 4 is the number of entries in kLayouts.
  for (int i = 0; i < 4; ++i) {
    if (kLayouts[i].per_page == s.per_page && kLayouts[i].candidates == s.candidates) return i;
  }
  return 0;
}

}  // namespace

BookPart::BookPart(QWidget* parent) : QGroupBox(tr("Book"), parent) {
  setObjectName(QStringLiteral("bookpart"));
  auto line_edit = [this](const char* name, const char* placeholder) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // The placeholders are only marked with QT_TR_NOOP at the call sites, so the literal is
    // collected for translation and translated here.
    edit->setPlaceholderText(tr(placeholder));
    // Checked when the field is left, not at every key.
    connect(edit, &QLineEdit::editingFinished, this, [this] { emit changed(); });
    return edit;
  };
  ed_subtitle = line_edit("ed_subtitle", QT_TR_NOOP("none"));
  ed_publisher = line_edit("ed_publisher", QT_TR_NOOP("none"));
  ed_copyright = line_edit("ed_copyright", QT_TR_NOOP("the author"));
  ed_isbn = line_edit("ed_isbn", QT_TR_NOOP("none"));
  ed_edition = line_edit("ed_edition", QT_TR_NOOP("none"));
  auto check = [this](const char* name, const char* caption) {
    auto* box = new QCheckBox(tr(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    connect(box, &QCheckBox::toggled, this, [this](bool) { emit changed(); });
    return box;
  };
  cbk_front_title = check("cbk_front_title", QT_TR_NOOP("Title page"));
  cbk_front_copyright = check("cbk_front_copyright", QT_TR_NOOP("Copyright page"));
  cbk_front_rules = check("cbk_front_rules", QT_TR_NOOP("How to play"));
  cbk_front_contents = check("cbk_front_contents", QT_TR_NOOP("Contents"));
  cbk_section_pages = check("cbk_section_pages", QT_TR_NOOP("Section pages"));

  // The table starts with no rows and five columns: kind, level, count, layout and name.
  // ShowSections sets the row count.
  tbl_sections = new QTableWidget(0, 5, this);
  tbl_sections->setObjectName(QStringLiteral("tbl_sections"));
  tbl_sections->setHorizontalHeaderLabels(
      {tr("Kind"), tr("Level"), tr("Puzzles"), tr("A page"), tr("Name")});
  tbl_sections->horizontalHeader()->setStretchLastSection(true);
  tbl_sections->verticalHeader()->hide();
  tbl_sections->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Each row is the font height plus 14 pixels, leaving room for the combo boxes and spin box
  // placed in the cells.
  tbl_sections->verticalHeader()->setDefaultSectionSize(tbl_sections->fontMetrics().height() + 14);
  tbl_sections->setSelectionBehavior(QAbstractItemView::SelectRows);
  tbl_sections->setSelectionMode(QAbstractItemView::SingleSelection);
  // The table is at least five rows high.
  tbl_sections->setMinimumHeight(5 * (tbl_sections->fontMetrics().height() + 14));
  tbl_sections->setToolTip(
      tr("The book's sections in order; without any, the options on the left make one section."));
  connect(tbl_sections, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only the name column holds a real item; the other columns hold cell widgets with their own
    // handlers. Rows beyond sections_ are ignored.
    if (item->column() != 4 || item->row() >= static_cast<int>(sections_.size())) return;
    sections_[static_cast<size_t>(item->row())].name = item->text().trimmed().toStdString();
    emit changed();
  });
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(tr(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  btn_add_section = button("btn_add_section", QT_TR_NOOP("&Add"));
  btn_remove_section = button("btn_remove_section", QT_TR_NOOP("&Remove"));
  btn_section_up = button("btn_section_up", QT_TR_NOOP("&Up"));
  btn_section_down = button("btn_section_down", QT_TR_NOOP("Dow&n"));
  btn_open_plan = button("btn_open_plan", QT_TR_NOOP("&Open plan..."));
  btn_save_plan = button("btn_save_plan", QT_TR_NOOP("Sa&ve plan..."));
  // The add button only emits addRequested; AddSection is what inserts a section.
  connect(btn_add_section, &QPushButton::clicked, this, [this] { emit addRequested(); });
  connect(btn_remove_section, &QPushButton::clicked, this, [this] {
    const int row = ChosenRow();
    // ChosenRow gives -1 when no row is selected, so nothing is removed.
    if (row < 0) return;
    sections_.erase(sections_.begin() + row);
    // The rows are rebuilt before selecting, so the selection lands on the new rows. Removing row
    // 2 of three leaves two rows and selects row 1.
    ShowSections();
    tbl_sections->selectRow(std::min(row, static_cast<int>(sections_.size()) - 1));
    emit changed();
  });
  connect(btn_section_up, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(btn_section_down, &QPushButton::clicked, this, [this] { Move(1); });
  connect(btn_open_plan, &QPushButton::clicked, this, [this] { emit openPlanRequested(); });
  connect(btn_save_plan, &QPushButton::clicked, this, [this] { emit savePlanRequested(); });

  // The grid has four columns: labels in column 0 and edits spanning columns 1 to 3, with the
  // checkboxes two to a row.
  auto* layout = new QGridLayout(this);
  int row = 0;
  for (auto [caption, edit] : {std::pair{QT_TR_NOOP("Subtit&le:"), ed_subtitle},
                               {QT_TR_NOOP("Publi&sher:"), ed_publisher},
                               {QT_TR_NOOP("&Copyright:"), ed_copyright},
                               {QT_TR_NOOP("&ISBN:"), ed_isbn},
                               {QT_TR_NOOP("&Edition:"), ed_edition}}) {
    auto* label = new QLabel(tr(caption), this);
    // The buddy lets the label's & shortcut move focus to its field.
    label->setBuddy(edit);
    layout->addWidget(label, row, 0);
    layout->addWidget(edit, row++, 1, 1, 3);
  }
  layout->addWidget(cbk_front_title, row, 0, 1, 2);
  layout->addWidget(cbk_front_copyright, row++, 2, 1, 2);
  layout->addWidget(cbk_front_rules, row, 0, 1, 2);
  layout->addWidget(cbk_front_contents, row++, 2, 1, 2);
  layout->addWidget(cbk_section_pages, row++, 0, 1, 2);
  auto* sections_label = new QLabel(tr("Sections:"), this);
  sections_label->setBuddy(tbl_sections);
  layout->addWidget(sections_label, row++, 0, 1, 4);
  layout->addWidget(tbl_sections, row++, 0, 1, 4);
  layout->addWidget(btn_add_section, row, 0);
  layout->addWidget(btn_remove_section, row, 1);
  layout->addWidget(btn_section_up, row, 2);
  layout->addWidget(btn_section_down, row++, 3);
  layout->addWidget(btn_open_plan, row, 0, 1, 2);
  layout->addWidget(btn_save_plan, row++, 2, 1, 2);
  // Columns 1 and 3 stretch, so the two halves of the paired rows widen evenly.
  layout->setColumnStretch(1, 1);
  layout->setColumnStretch(3, 1);
  // Even with no sections this sets the button states and the table's minimum width.
  ShowSections();
}

// Only the section list and the five checkboxes are written into o; its other members are left as
// they were.
void BookPart::Fill(pages::BookOptions& o) const {
  o.sections = sections_;
  o.front.title = cbk_front_title->isChecked();
  o.front.copyright = cbk_front_copyright->isChecked();
  o.front.rules = cbk_front_rules->isChecked();
  o.front.contents = cbk_front_contents->isChecked();
  o.front.section_pages = cbk_section_pages->isChecked();
}

void BookPart::Show(const pages::BookOptions& o) {
  {
    const QSignalBlocker block(this);
    cbk_front_title->setChecked(o.front.title);
    cbk_front_copyright->setChecked(o.front.copyright);
    cbk_front_rules->setChecked(o.front.rules);
    cbk_front_contents->setChecked(o.front.contents);
    cbk_section_pages->setChecked(o.front.section_pages);
    sections_ = o.sections;
    ShowSections();
  }
  emit changed();
}

// Inserts a copy of like after the chosen row, or at the end when none is chosen. With row 1 of
// three chosen, the copy goes to index 2 and that row is selected.
void BookPart::AddSection(const pages::Section& like) {
  const int row = ChosenRow();
  const auto at = row < 0 ? sections_.end() : sections_.begin() + row + 1;
  // The index is taken before the insert, since the insert can invalidate the iterator at.
  const int added = static_cast<int>(at - sections_.begin());
  sections_.insert(at, like);
  ShowSections();
  tbl_sections->selectRow(added);
  emit changed();
}

// Selection is single-row, so the first range's top row is the chosen row.
int BookPart::ChosenRow() const {
  const QList<QTableWidgetSelectionRange> ranges = tbl_sections->selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void BookPart::Move(int by) {
  const int row = ChosenRow(), to = row + by;
  // Moves past either end are ignored. Up on row 0 gives to = -1, and down on the last row gives
  // to = size.
  if (row < 0 || to < 0 || to >= static_cast<int>(sections_.size())) return;
  std::swap(sections_[static_cast<size_t>(row)], sections_[static_cast<size_t>(to)]);
  ShowSections();
  tbl_sections->selectRow(to);
  emit changed();
}

void BookPart::ShowSections() {
  // Blocking the table keeps setItem below from firing itemChanged and rewriting the names.
  const QSignalBlocker block(tbl_sections);
  tbl_sections->setRowCount(static_cast<int>(sections_.size()));
  for (int row = 0; row < static_cast<int>(sections_.size()); ++row) {
    const pages::Section& s = sections_[static_cast<size_t>(row)];
    // The cell widgets are made without a parent; setCellWidget hands them to the table.
    auto* kind = new QComboBox;
    // The kinds in the registry's order, by their captions.
    for (const puzzle::KindInfo& choice : puzzle::Kinds()) {
      kind->addItem(QString::fromStdString(puzzle::KindCaption(choice)));
      // The current index is set while filling, before any handler is connected, so it triggers no
      // edit.
      if (choice.kind == s.kind) kind->setCurrentIndex(kind->count() - 1);
    }
    // Only the levels the kind offers: the children's grids have fewer.
    auto* level = new QComboBox;
    // Levels 0 to 5 are tried. Each item's data holds the level number, because the box index
    // stops matching the level once a level is skipped.
    for (int i = 0; i < 6; ++i) {
      if (!puzzle::HasLevel(s.kind, i)) continue;
      level->addItem(QString::fromStdString(pages::LevelWord(i)), i);
      if (i == s.level) level->setCurrentIndex(level->count() - 1);
    }
    auto* count = new QSpinBox;
    // The spin box keeps values between 1 and 800.
    count->setRange(1, 800);
    count->setValue(s.count);
    auto* layout = new QComboBox;
    for (const LayoutChoice& choice : kLayouts) {
      layout->addItem(tr(choice.caption));
      // Candidates are printed for the kinds that offer them only.
      if (choice.candidates && !puzzle::KindOf(s.kind).candidates) {
        // QComboBox's default model is a QStandardItemModel, so the item just added can be
        // disabled while the entry keeps its place in the index order.
        qobject_cast<QStandardItemModel*>(layout->model())
            ->item(layout->count() - 1)
            ->setEnabled(false);
      }
    }
    // A per_page and candidates pair not in kLayouts shows as the first layout.
    layout->setCurrentIndex(LayoutIndex(s));
    // A page of five overlapping grids holds one puzzle.
    layout->setEnabled(!puzzle::KindOf(s.kind).five_grids);
    tbl_sections->setCellWidget(row, 0, kind);
    tbl_sections->setCellWidget(row, 1, level);
    tbl_sections->setCellWidget(row, 2, count);
    tbl_sections->setCellWidget(row, 3, layout);
    tbl_sections->setItem(row, 4, new QTableWidgetItem(QString::fromStdString(s.name)));
    // The section is looked up by row on every call rather than held by reference, since sections_
    // may reallocate. A rebuild after each list change keeps the row indices right.
    auto section = [this, row]() -> pages::Section& { return sections_[static_cast<size_t>(row)]; };
    connect(kind, &QComboBox::currentIndexChanged, this, [this, section](int index) {
      pages::Section& chosen = section();
      // The box lists kinds in registry order, so its index picks the kind from Kinds().
      chosen.kind = puzzle::Kinds().at(static_cast<size_t>(index)).kind;
      const puzzle::KindInfo& kind = puzzle::KindOf(chosen.kind);
      // Settings the new kind cannot take are reset: candidates off, and one puzzle a page for
      // five-grid kinds.
      if (!kind.candidates) chosen.candidates = false;
      if (kind.five_grids) chosen.per_page = 1;
      // A level the kind lacks becomes the kind's hardest.
      if (!puzzle::HasLevel(chosen.kind, chosen.level)) {
        chosen.level = puzzle::Levels(chosen.kind).back();
      }
      // The row is shown anew once this box's signal is over: it is one of the row's widgets.
      QMetaObject::invokeMethod(
          this, [this] { ShowSections(); }, Qt::QueuedConnection);
      emit changed();
    });
    connect(level, &QComboBox::currentIndexChanged, this, [this, section, level](int index) {
      // The level comes from the item's data, not from the box index.
      section().level = level->itemData(index).toInt();
      emit changed();
    });
    connect(count, &QSpinBox::valueChanged, this, [this, section](int value) {
      section().count = value;
      emit changed();
    });
    connect(layout, &QComboBox::currentIndexChanged, this, [this, section](int index) {
      // The layout is read from kLayouts by the box's index, which relies on the box keeping the
      // array's order.
      section().per_page = kLayouts[index].per_page;
      section().candidates = kLayouts[index].candidates;
      emit changed();
    });
  }
  // Every column as wide as its widest choice, the name's with room for a few words.
  int width = 2 * tbl_sections->frameWidth();
  // Only columns 0 to 3 are fitted to their contents. The name column gets the sample text's width
  // plus room for a scrollbar.
  for (int column = 0; column < 4; ++column) {
    tbl_sections->resizeColumnToContents(column);
    width += tbl_sections->columnWidth(column);
  }
  const int name = tbl_sections->fontMetrics().horizontalAdvance(QStringLiteral("Harder Puzzles"));
  tbl_sections->setMinimumWidth(width + name +
                                tbl_sections->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // Remove needs one row and the move buttons need two. With no row chosen, the buttons stay
  // enabled and their handlers return early.
  const bool any = !sections_.empty();
  btn_remove_section->setEnabled(any);
  btn_section_up->setEnabled(sections_.size() > 1);
  btn_section_down->setEnabled(sections_.size() > 1);
}

}  // namespace quorvel::app
