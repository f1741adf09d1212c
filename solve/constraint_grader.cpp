/*
 * Grades a grid puzzle by solving it the way a person would. Grid holds each cell's placed digit
 * and its candidate bitmask, together with the houses, peers, cages and rule-of-45 areas that it
 * works out once from the geometry. GradeOn loads the givens and then loops. Each round it tries
 * the Rules table in order and applies the first technique that is within the allowed tier and
 * changes the grid. Every technique stops at the first pattern that removes a candidate or places
 * a digit, so the order of the table decides which technique gets the credit. The loop ends when
 * the grid is solved, when an open cell has no candidates left, or when nothing applies. The grade
 * then records how often each technique was used, the hardest tier used and the digits reached.
 */
#include "solve/constraint_grader.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvel::solve {
namespace {

// A set of cells.
using Cells = std::bitset<81>;

// Digit d is bit d-1 of a 16-bit mask. cand_ holds each cell's candidates, and value_ holds its
// placed digit, or 0 while the cell is open. Cells are numbered row * n + column, which is how the
// constructor asks RegionOf for a region. A set of cells is an 81-bit bitset with one bit per
// cell.
class Grid {
 public:
  // Peers come from both houses and cages, then are sorted and deduplicated, so a cell that shares
  // a row and a box with another lists it once. sees_ holds the same peer sets as bitsets for
  // quick tests. Fish, Skyscraper and TwoStringKite index houses 0..n-1 as rows and n..2n-1 as
  // columns, so they rely on the geometry listing houses in that order.
  Grid(const puzzle::GridGeometry& g) : n_(g.Size()), houses_(g.Houses()) {
    const int cells = g.Cells();
    for (int c = 0; c < cells; ++c) region_.push_back(g.RegionOf(c / n_, c % n_));
    // For n = 9 this is 0x1FF: bits 0..8 stand for digits 1..9.
    all_ = static_cast<uint16_t>((1u << n_) - 1);
    cand_.assign(static_cast<size_t>(cells), all_);
    value_.assign(static_cast<size_t>(cells), 0);
    peers_.resize(static_cast<size_t>(cells));
    houses_of_.resize(static_cast<size_t>(cells));
    for (const auto& house : houses_) {
      for (int a : house) {
        for (int b : house) {
          if (a != b) peers_[static_cast<size_t>(a)].push_back(b);
        }
      }
    }
    // A cage's cells hold different digits: they see one another as a house's do.
    for (const puzzle::Cage& cage : g.Cages()) {
      for (int a : cage.cells) {
        for (int b : cage.cells) {
          if (a != b) peers_[static_cast<size_t>(a)].push_back(b);
        }
      }
      // Every cage is marked distinct, because its cells were just made peers of one another.
      cages_.push_back({cage.cells, cage.sum, true});
    }
    sees_.resize(static_cast<size_t>(cells));
    for (size_t c = 0; c < peers_.size(); ++c) {
      std::sort(peers_[c].begin(), peers_[c].end());
      peers_[c].erase(std::unique(peers_[c].begin(), peers_[c].end()), peers_[c].end());
      for (int p : peers_[c]) sees_[c].set(static_cast<size_t>(p));
    }
    for (size_t h = 0; h < houses_.size(); ++h) {
      for (int c : houses_[h]) houses_of_[static_cast<size_t>(c)].push_back(static_cast<int>(h));
    }
    for (const auto& house : houses_) {
      Cells mask;
      for (int c : house) mask.set(static_cast<size_t>(c));
      masks_.push_back(mask);
    }
    // Pairs of houses that share three or more cells.
    for (size_t a = 0; a < houses_.size(); ++a) {
      for (size_t b = 0; b < houses_.size(); ++b) {
        if (a == b) continue;
        std::vector<int> shared;
        for (int c : houses_[a]) {
          if (std::find(houses_[b].begin(), houses_[b].end(), c) != houses_[b].end()) {
            shared.push_back(c);
          }
        }
        // Example on 9x9: a row and a box share 3 cells, so both (row, box) and (box, row) are
        // added; a row and a column share 1 cell, so that pair is not. The second test leaves out
        // a pair whose first house lies wholly inside the other. Because pairs go in both
        // directions, one loop in LockedCandidates covers both a house pointing into another and
        // that house claiming from it.
        if (shared.size() >= 3 && shared.size() < houses_[a].size()) {
          intersections_.push_back({static_cast<int>(a), static_cast<int>(b)});
        }
      }
    }
    // The rule of 45 where cages cover the grid (a Killer's).
    Cells caged;
    for (const SumArea& cage : cages_) {
      for (int c : cage.cells) caged.set(static_cast<size_t>(c));
    }
    // Areas are built only on a 9-wide grid where every cell lies in some cage. Otherwise both
    // area lists stay empty and RuleOf45 finds nothing.
    if (n_ == 9 && !cages_.empty() && caged.count() == static_cast<size_t>(cells)) {
      std::vector<int> rows, columns;
      for (size_t h = 0; h < houses_.size(); ++h) {
        const int first = houses_[h].front();
        // A house is a row when all its cells share c / n, and a column when all share c % n. A
        // box is neither.
        const bool row = std::all_of(houses_[h].begin(), houses_[h].end(),
                                     [&](int c) { return c / n_ == first / n_; });
        const bool column = std::all_of(houses_[h].begin(), houses_[h].end(),
                                        [&](int c) { return c % n_ == first % n_; });
        if (row) rows.push_back(static_cast<int>(h));
        if (column) columns.push_back(static_cast<int>(h));
        // Every 9-cell house, boxes included, gets single-house areas. Only rows and columns,
        // sorted by their first cell so that neighbouring lines sit next to each other, get the
        // multi-line areas.
        if (houses_[h].size() == 9) AddAreasOf({static_cast<int>(h)}, areas_one_);
      }
      auto by_first = [&](int a, int b) { return houses_[a].front() < houses_[b].front(); };
      std::sort(rows.begin(), rows.end(), by_first);
      std::sort(columns.begin(), columns.end(), by_first);
      for (const std::vector<int>* lines : {&rows, &columns}) {
        for (size_t k = 0; k < lines->size(); ++k) {
          // Each run of 2 or 3 consecutive lines starting at k. For 9 rows, k = 0 gives rows 0-1
          // and rows 0-2, while k = 7 gives only rows 7-8.
          for (size_t span = 2; span <= 3 && k + span <= lines->size(); ++span) {
            AddAreasOf(std::vector<int>(lines->begin() + static_cast<std::ptrdiff_t>(k),
                                        lines->begin() + static_cast<std::ptrdiff_t>(k + span)),
                       areas_several_);
          }
        }
      }
    }
  }

  // Cells whose digits add up to a known sum: a cage, or what the rule of 45 leaves of one or
  // more houses (different digits when the cells share a house).
  struct SumArea {
    std::vector<int> cells;
    int sum;
    // When set, a digit may not appear twice anywhere in the area. When clear, FillingsOf still
    // keeps apart any two cells that see each other.
    bool distinct;
  };

  // The rule of 45: each full house holds 1..9, adding up to 45. For `houses` (one house, or
  // neighbouring rows or columns), the cells left once the cages wholly inside are taken away
  // (innies) add up to 45 a house less those cages' sums; the cells outside of the cages that
  // reach into them (outies) add up to those cages' sums less 45 a house. Areas of at most four
  // cells, as a solver works them out by hand.
  void AddAreasOf(const std::vector<int>& houses, std::vector<SumArea>& to) const {
    // in is the union of the chosen houses. whole gathers the cages lying fully inside it, and
    // touching gathers every cage with at least one cell inside it, so whole is always a subset of
    // touching.
    Cells in;
    for (int h : houses) in |= masks_[static_cast<size_t>(h)];
    int whole_sum = 0, touching_sum = 0;
    Cells whole, touching;
    for (const SumArea& cage : cages_) {
      Cells cells;
      for (int c : cage.cells) cells.set(static_cast<size_t>(c));
      if ((cells & in) == cells) whole |= cells, whole_sum += cage.sum;
      if ((cells & in).any()) touching |= cells, touching_sum += cage.sum;
    }
    const int total = 45 * static_cast<int>(houses.size());
    auto add = [&](const Cells& area, int sum) {
      if (area.none() || area.count() > 4) return;
      std::vector<int> cells;
      for (size_t c = 0; c < area.size(); ++c) {
        if (area.test(c)) cells.push_back(static_cast<int>(c));
      }
      // An area is marked distinct only when a single house holds all of its cells. Outies spread
      // over two houses may then repeat a digit, except in cells that see each other.
      const bool one_house = std::any_of(
          masks_.begin(), masks_.end(), [&](const Cells& house) { return (area & house) == area; });
      to.push_back({cells, sum, one_house});
    };
    // Innies example: in one row, if the cages wholly inside cover 8 cells and sum to 38, the one
    // cell left becomes an area of sum 45 - 38 = 7.
    add(in & ~whole, total - whole_sum);
    // Outies example: if the cages reaching into a row sum to 52 and two of their cells lie
    // outside the row, those two cells become an area of sum 52 - 45 = 7.
    add(touching & ~in, touching_sum - total);
  }

  // The fillings of an area: digits adding up to its sum (different digits if `distinct`, and
  // never a digit twice in cells that see each other), each open cell from its candidates.
  // `possible` gets each open cell's digits over all fillings, `required` the digits every
  // filling holds; `open` the open cells.
  struct Fillings {
    std::vector<int> open;
    std::vector<uint16_t> possible;
    uint16_t required = 0;
    bool any = false;
  };
  Fillings FillingsOf(const SumArea& area) const {
    Fillings f;
    int sum = area.sum;
    uint16_t used = 0;
    // Placed cells come off the sum. In a distinct area their digits are also barred from the open
    // cells.
    for (int c : area.cells) {
      if (value_[static_cast<size_t>(c)]) {
        sum -= value_[static_cast<size_t>(c)];
        used |= Bit(value_[static_cast<size_t>(c)]);
      } else {
        f.open.push_back(c);
      }
    }
    f.possible.assign(f.open.size(), 0);
    // required starts full and is narrowed by AND with each filling's digits. When there is no
    // filling, required stays full and any stays false, so callers check any before trusting
    // required. possible then stays zero for every open cell.
    f.required = all_;
    std::vector<int> digit(f.open.size(), 0);
    // Cell by cell, the sum left bounding what the rest can reach.
    std::function<void(size_t, int, uint16_t)> fill = [&](size_t k, int left, uint16_t held) {
      if (k == f.open.size()) {
        if (left != 0) return;
        f.any = true;
        f.required = static_cast<uint16_t>(f.required & held);
        for (size_t i = 0; i < f.open.size(); ++i) {
          f.possible[i] = static_cast<uint16_t>(f.possible[i] | Bit(digit[i]));
        }
        return;
      }
      const int cells_left = static_cast<int>(f.open.size() - k - 1);
      for (uint16_t m = cand_[static_cast<size_t>(f.open[k])]; m;
           m = static_cast<uint16_t>(m & (m - 1))) {
        const int d = std::countr_zero(m) + 1;
        // Pruning example: sum 3 over two open cells. d = 3 leaves 0 for a cell that needs at
        // least 1, so it is skipped; d = 2 leaves 1, which fits. The bound 9 * cells_left treats 9
        // as the largest digit.
        if (d > left || left - d > 9 * cells_left || left - d < cells_left) continue;
        if (area.distinct && (used & Bit(d))) continue;
        bool clash = false;
        // A digit already given to an earlier open cell of this filling is refused when the area
        // is distinct or when the two cells see each other.
        for (size_t i = 0; i < k && !clash; ++i) {
          clash = digit[i] == d && (area.distinct || sees_[static_cast<size_t>(f.open[i])].test(
                                                         static_cast<size_t>(f.open[k])));
        }
        if (clash) continue;
        digit[k] = d;
        fill(k + 1, left - d, static_cast<uint16_t>(held | Bit(d)));
      }
    };
    // With no open cells, this only checks that the placed values meet the sum exactly.
    fill(0, sum, 0);
    return f;
  }

  // An area's cells keep the candidates some filling gives them. True when a candidate went.
  bool FilterArea(const SumArea& area) {
    // When no filling exists, possible is zero for every open cell, so each loses all its
    // candidates and Broken then reports the grid.
    const Fillings f = FillingsOf(area);
    bool changed = false;
    for (size_t i = 0; i < f.open.size(); ++i) {
      for (int d = 1; d <= n_; ++d) {
        if (!(f.possible[i] & Bit(d))) changed = Eliminate(f.open[i], d) || changed;
      }
    }
    return changed;
  }

  // Cage combinations: each cage's cells keep the digits of the combinations that can still
  // fill them.
  bool CageCombinations() {
    // Returns at the first cage that lost a candidate, so one call works on one cage.
    for (const SumArea& cage : cages_) {
      if (FilterArea(cage)) return true;
    }
    return false;
  }

  // A digit every filling of a cage needs, whose places in the cage all lie in one house, is
  // in that part of the cage: the rest of the house cannot hold it.
  bool CageHouse() {
    for (const SumArea& cage : cages_) {
      const Fillings f = FillingsOf(cage);
      // Cages with no filling, or with every cell placed, have nothing to offer.
      if (!f.any || f.open.empty()) continue;
      for (int d = 1; d <= n_; ++d) {
        if (!(f.required & Bit(d))) continue;
        Cells at;
        // Only open cells are counted. A distinct cage that already has d placed cannot need d
        // again, so d is never required there.
        for (int c : f.open) {
          if (cand_[static_cast<size_t>(c)] & Bit(d)) at.set(static_cast<size_t>(c));
        }
        if (at.none()) continue;
        for (size_t h = 0; h < masks_.size(); ++h) {
          // Example: a two-cell cage of sum 3 needs both 1 and 2. If both cells lie in one row,
          // the rest of that row loses 1 on this call, and 2 on a later call.
          if ((at & masks_[h]) != at) continue;
          bool changed = false;
          for (int c : houses_[h]) {
            if (std::find(cage.cells.begin(), cage.cells.end(), c) == cage.cells.end()) {
              changed = Eliminate(c, d) || changed;
            }
          }
          if (changed) return true;
        }
      }
    }
    return false;
  }

  // The rule of 45 on one house, and on two or three neighbouring rows or columns.
  bool RuleOf45(bool several) {
    for (const SumArea& area : several ? areas_several_ : areas_one_) {
      if (FilterArea(area)) return true;
    }
    return false;
  }

  bool Load(std::string_view puzzle) {
    // One character per cell, in row-major order. '0' or '.' marks an open cell, and the character
    // '0' + d is a given d. A given that its peers already ruled out, such as a second 5 in a row,
    // makes Load fail.
    if (puzzle.size() != cand_.size()) return false;
    for (size_t c = 0; c < puzzle.size(); ++c) {
      const char ch = puzzle[c];
      if (ch == '0' || ch == '.') continue;
      const int d = ch - '0';
      if (d < 1 || d > n_ || !(cand_[c] & Bit(d))) return false;
      Place(static_cast<int>(c), d);
    }
    return true;
  }
  bool Solved() const {
    return std::all_of(value_.begin(), value_.end(), [](uint8_t v) { return v != 0; });
  }
  bool Broken() const {
    for (size_t c = 0; c < cand_.size(); ++c) {
      // A placed cell keeps its own digit's bit, so only an open cell can end up with no
      // candidates.
      if (!value_[c] && cand_[c] == 0) return true;
    }
    return false;
  }
  std::string Values() const {
    std::string s;
    for (uint8_t v : value_) s.push_back(static_cast<char>('0' + v));
    return s;
  }

  // Does not check d against the cell's candidates. It narrows the cell to d and removes d from
  // every peer, cage mates included.
  void Place(int cell, int d) {
    value_[static_cast<size_t>(cell)] = static_cast<uint8_t>(d);
    cand_[static_cast<size_t>(cell)] = Bit(d);
    for (int p : peers_[static_cast<size_t>(cell)]) {
      cand_[static_cast<size_t>(p)] =
          static_cast<uint16_t>(cand_[static_cast<size_t>(p)] & ~Bit(d));
    }
  }
  bool Eliminate(int cell, int d) {
    uint16_t& c = cand_[static_cast<size_t>(cell)];
    // Returns false for a placed cell or a candidate that is already gone, so a rule that reports
    // true through this call really removed something.
    if (value_[static_cast<size_t>(cell)] || !(c & Bit(d))) return false;
    c = static_cast<uint16_t>(c & ~Bit(d));
    return true;
  }
  // The open cells of a house where digit d can go.
  std::vector<int> Positions(const std::vector<int>& house, int d) const {
    std::vector<int> at;
    for (int c : house) {
      if (!value_[static_cast<size_t>(c)] && (cand_[static_cast<size_t>(c)] & Bit(d)))
        at.push_back(c);
    }
    return at;
  }
  // The open cells where digit d can go, by digit 1..n.
  std::vector<Cells> Places() const {
    // Indexed by digit, so slot 0 stays empty. m & (m - 1) clears the lowest set bit, which walks
    // a mask one candidate at a time.
    std::vector<Cells> where(static_cast<size_t>(n_ + 1));
    for (size_t c = 0; c < cand_.size(); ++c) {
      if (value_[c]) continue;
      for (uint16_t m = cand_[c]; m; m = static_cast<uint16_t>(m & (m - 1))) {
        where[static_cast<size_t>(std::countr_zero(m) + 1)].set(c);
      }
    }
    return where;
  }
  bool Placed(const std::vector<int>& house, int d) const {
    return std::any_of(house.begin(), house.end(),
                       [&](int c) { return value_[static_cast<size_t>(c)] == d; });
  }

  // Singles: a cell with one candidate, a digit with one place in a house.
  bool NakedSingle() {
    for (size_t c = 0; c < cand_.size(); ++c) {
      if (!value_[c] && std::has_single_bit(cand_[c])) {
        Place(static_cast<int>(c), std::countr_zero(cand_[c]) + 1);
        return true;
      }
    }
    return false;
  }
  bool HiddenSingle() {
    const std::vector<Cells> where = Places();
    for (size_t h = 0; h < houses_.size(); ++h) {
      for (int d = 1; d <= n_; ++d) {
        const Cells at = where[static_cast<size_t>(d)] & masks_[h];
        // A digit needs exactly one open place in the house, and must not be placed there already.
        if (at.count() != 1 || Placed(houses_[h], d)) continue;
        for (int c : houses_[h]) {
          if (at.test(static_cast<size_t>(c))) Place(c, d);
        }
        return true;
      }
    }
    return false;
  }
  // A digit whose places in one house all lie where it meets another leaves the rest of the
  // other.
  bool LockedCandidates() {
    const std::vector<Cells> where = Places();
    for (auto [a, b] : intersections_) {
      const Cells& from = masks_[static_cast<size_t>(a)];
      const Cells& to = masks_[static_cast<size_t>(b)];
      for (int d = 1; d <= n_; ++d) {
        const Cells at = where[static_cast<size_t>(d)] & from;
        // Two or more places inside a, all of them also in b; a single place is left to
        // HiddenSingle. Example: if a box's places for 7 all lie in row 2, the rest of row 2 loses
        // 7. The reversed pair (row, box) handles the opposite direction.
        if (at.count() < 2 || (at & ~to).any()) continue;
        const Cells gone = where[static_cast<size_t>(d)] & to & ~from;
        if (gone.none()) continue;
        for (size_t c = 0; c < gone.size(); ++c) {
          if (gone.test(c)) Eliminate(static_cast<int>(c), d);
        }
        return true;
      }
    }
    return false;
  }
  // k cells of a house holding k digits between them keep those digits from the house's others.
  bool NakedSubset(int k) {
    for (const auto& house : houses_) {
      std::vector<int> cells;
      for (int c : house) {
        const int count =
            value_[static_cast<size_t>(c)] ? 0 : std::popcount(cand_[static_cast<size_t>(c)]);
        // Cells with one candidate are left to the singles, and a cell with more than k candidates
        // cannot belong to a k-subset.
        if (count >= 2 && count <= k) cells.push_back(c);
      }
      bool done = Choose(cells, k, [&](const std::vector<int>& set) {
        uint16_t all = 0;
        for (int c : set) all |= cand_[static_cast<size_t>(c)];
        // Example for k = 2: two cells both holding {3, 8} give a union of two digits, so 3 and 8
        // leave the house's other cells.
        if (std::popcount(all) != k) return false;
        bool any = false;
        for (int c : house) {
          if (std::find(set.begin(), set.end(), c) != set.end()) continue;
          for (int d = 1; d <= n_; ++d) {
            if (all & Bit(d)) any |= Eliminate(c, d);
          }
        }
        return any;
      });
      if (done) return true;
    }
    return false;
  }
  // k digits with their places in k cells of a house leave those cells no other digit.
  bool HiddenSubset(int k) {
    const std::vector<Cells> where = Places();
    for (size_t h = 0; h < houses_.size(); ++h) {
      const Cells& house = masks_[h];
      std::vector<int> digits;
      for (int d = 1; d <= n_; ++d) {
        const size_t places = (where[static_cast<size_t>(d)] & house).count();
        // A digit with a single place can still join a hidden subset here.
        if (places >= 1 && static_cast<int>(places) <= k) digits.push_back(d);
      }
      bool done = Choose(digits, k, [&](const std::vector<int>& set) {
        Cells cells;
        uint16_t keep = 0;
        for (int d : set) {
          keep = static_cast<uint16_t>(keep | Bit(d));
          cells |= where[static_cast<size_t>(d)] & house;
        }
        // Example for k = 2: if 4 and 6 fit only in the same two cells of a house, those cells
        // lose every other candidate.
        if (static_cast<int>(cells.count()) != k) return false;
        bool any = false;
        for (int c : houses_[h]) {
          if (!cells.test(static_cast<size_t>(c))) continue;
          for (int d = 1; d <= n_; ++d) {
            if (!(keep & Bit(d))) any |= Eliminate(c, d);
          }
        }
        return any;
      });
      if (done) return true;
    }
    return false;
  }

  // --- Fish, wings and single-digit patterns ----------------------------------------------

  // k rows (or columns) whose places for a digit lie in k columns (rows) between them leave
  // the digit out of the rest of those columns (rows).
  bool Fish(int k) {
    for (int d = 1; d <= n_; ++d) {
      for (int orient = 0; orient < 2; ++orient) {
        // orient 0 takes rows as the base and columns as the cover; orient 1 swaps them.
        const int base0 = orient == 0 ? 0 : n_, cover0 = orient == 0 ? n_ : 0;
        std::vector<int> lines;
        for (int l = 0; l < n_; ++l) {
          const int places = Count(base0 + l, d);
          if (places >= 2 && places <= k) lines.push_back(l);
        }
        bool done = Choose(lines, k, [&](const std::vector<int>& set) {
          Cells base, covers;
          for (int l : set) base |= masks_[static_cast<size_t>(base0 + l)];
          for (int x = 0; x < n_; ++x) {
            if ((Where(d) & base & masks_[static_cast<size_t>(cover0 + x)]).any()) {
              covers |= masks_[static_cast<size_t>(cover0 + x)];
            }
          }
          // Cover masks are disjoint and hold n cells each, so k * n cells means exactly k cover
          // lines. Example with n = 9 and k = 2: two rows holding d only in columns 3 and 7 give
          // 18 cells, and d leaves the rest of those two columns.
          if (static_cast<int>(covers.count()) != k * n_) return false;
          return EliminateAll(Where(d) & covers & ~base, d);
        });
        if (done) return true;
      }
    }
    return false;
  }
  bool XYWing() {
    for (int p = 0; p < Size(); ++p) {
      const uint16_t pm = Open(p);
      if (std::popcount(pm) != 2) continue;
      for (int a : peers_[static_cast<size_t>(p)]) {
        const uint16_t am = Open(a);
        // Wing a holds {x, z} and shares only x with the pivot {x, y}. The second wing b must hold
        // {y, z}. Whichever digit the pivot takes, one wing becomes z, so z leaves every cell that
        // sees both wings.
        if (std::popcount(am) != 2 || std::popcount(static_cast<uint16_t>(am & pm)) != 1) continue;
        const uint16_t x = am & pm, z = static_cast<uint16_t>(am & ~pm);
        const uint16_t want = static_cast<uint16_t>((pm & ~x) | z);
        for (int b : peers_[static_cast<size_t>(p)]) {
          if (b == a || Open(b) != want) continue;
          if (EliminateSeeingAll({a, b}, Digit(z))) return true;
        }
      }
    }
    return false;
  }
  bool XYZWing() {
    for (int p = 0; p < Size(); ++p) {
      const uint16_t pm = Open(p);
      if (std::popcount(pm) != 3) continue;
      for (int a : peers_[static_cast<size_t>(p)]) {
        const uint16_t am = Open(a);
        if (std::popcount(am) != 2 || (am & pm) != am) continue;
        for (int b : peers_[static_cast<size_t>(p)]) {
          const uint16_t bm = Open(b);
          // Example: pivot {1, 2, 3} with wings {1, 3} and {2, 3} gives z = 3, and any cell seeing
          // all three cells loses 3. Requiring b > a keeps each pair of wings once.
          if (b <= a || std::popcount(bm) != 2 || (bm & pm) != bm || (am | bm) != pm) continue;
          const uint16_t z = am & bm;
          if (std::popcount(z) != 1) continue;
          if (EliminateSeeingAll({p, a, b}, Digit(z))) return true;
        }
      }
    }
    return false;
  }
  bool WWing() {
    for (int p = 0; p < Size(); ++p) {
      const uint16_t m = Open(p);
      if (std::popcount(m) != 2) continue;
      for (int q = p + 1; q < Size(); ++q) {
        // Two cells with the same pair of candidates that do not see each other.
        if (Open(q) != m || Sees(p, q)) continue;
        for (uint16_t xs = m; xs; xs = static_cast<uint16_t>(xs & (xs - 1))) {
          const int x = Digit(xs);
          const int y = Digit(static_cast<uint16_t>(m & ~Bit(x)));
          for (const auto& house : houses_) {
            const std::vector<int> ends = Positions(house, x);
            if (ends.size() != 2) continue;
            const int a = ends[0], b = ends[1];
            if (a == p || a == q || b == p || b == q) continue;
            // A house where x has only two places, one seen by p and the other by q. One of the
            // two places is x, so p or q is not x and must hold y; y then leaves every cell seeing
            // both p and q.
            const bool linked = (Sees(a, p) && Sees(b, q)) || (Sees(a, q) && Sees(b, p));
            if (linked && EliminateSeeingAll({p, q}, y)) return true;
          }
        }
      }
    }
    return false;
  }
  bool Skyscraper() {
    for (int d = 1; d <= n_; ++d) {
      // base0 = 0 takes rows as the lines with columns crossing them; base0 = n takes columns with
      // rows crossing.
      for (int base0 : {0, n_}) {
        for (int l1 = 0; l1 < n_; ++l1) {
          const std::vector<int> one = Positions(houses_[static_cast<size_t>(base0 + l1)], d);
          if (one.size() != 2) continue;
          for (int l2 = l1 + 1; l2 < n_; ++l2) {
            const std::vector<int> two = Positions(houses_[static_cast<size_t>(base0 + l2)], d);
            if (two.size() != 2) continue;
            // The two lines' places share exactly one cross line.
            auto cross = [&](int c) { return base0 == 0 ? c % n_ : c / n_; };
            for (int i = 0; i < 2; ++i) {
              for (int j = 0; j < 2; ++j) {
                if (cross(one[i]) != cross(two[j]) || cross(one[1 - i]) == cross(two[1 - j])) {
                  continue;
                }
                // Because one pair of ends shares a cross line, one of the other two ends holds d,
                // and any cell seeing both of them loses it.
                if (EliminateSeeingAll({one[1 - i], two[1 - j]}, d)) return true;
              }
            }
          }
        }
      }
    }
    return false;
  }
  bool TwoStringKite() {
    for (int d = 1; d <= n_; ++d) {
      for (int r = 0; r < n_; ++r) {
        const std::vector<int> row = Positions(houses_[static_cast<size_t>(r)], d);
        if (row.size() != 2) continue;
        for (int c = 0; c < n_; ++c) {
          const std::vector<int> col = Positions(houses_[static_cast<size_t>(n_ + c)], d);
          if (col.size() != 2) continue;
          for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
              const int rb = row[i], cb = col[j], rt = row[1 - i], ct = col[1 - j];
              // Each line's two places are distinct cells, and these tests keep all four cells
              // distinct.
              if (rb == cb || rt == ct || rb == ct || rt == cb) continue;
              // The row's base end and the column's base end share a region, so at most one of
              // them is d, and so one of the two tips holds d.
              if (region_[static_cast<size_t>(rb)] != region_[static_cast<size_t>(cb)]) continue;
              if (EliminateSeeingAll({rt, ct}, d)) return true;
            }
          }
        }
      }
    }
    return false;
  }
  bool SimpleColouring() {
    for (int d = 1; d <= n_; ++d) {
      // Conjugate pairs for d, taken from houses where d has exactly two places.
      std::vector<std::vector<int>> links(static_cast<size_t>(Size()));
      for (const auto& house : houses_) {
        const std::vector<int> ends = Positions(house, d);
        if (ends.size() == 2) {
          links[static_cast<size_t>(ends[0])].push_back(ends[1]);
          links[static_cast<size_t>(ends[1])].push_back(ends[0]);
        }
      }
      std::vector<int> colour(static_cast<size_t>(Size()), -1);
      // Breadth-first colouring in which each link flips the colour, so within a component one
      // colour is d and the other is not.
      for (int start = 0; start < Size(); ++start) {
        if (colour[static_cast<size_t>(start)] >= 0 || links[static_cast<size_t>(start)].empty()) {
          continue;
        }
        std::vector<int> component = {start};
        colour[static_cast<size_t>(start)] = 0;
        for (size_t i = 0; i < component.size(); ++i) {
          const int at = component[i];
          for (int next : links[static_cast<size_t>(at)]) {
            if (colour[static_cast<size_t>(next)] < 0) {
              colour[static_cast<size_t>(next)] = 1 - colour[static_cast<size_t>(at)];
              component.push_back(next);
            }
          }
        }
        // A component of two cells has a single link and nothing to offer.
        if (component.size() < 3) continue;
        // Colour wrap: two cells of one colour see each other, so that colour is false.
        for (int c : {0, 1}) {
          bool wrap = false;
          for (int a : component) {
            for (int b : component) {
              if (a < b && colour[static_cast<size_t>(a)] == c &&
                  colour[static_cast<size_t>(b)] == c && Sees(a, b)) {
                wrap = true;
              }
            }
          }
          if (wrap) {
            for (int a : component) {
              if (colour[static_cast<size_t>(a)] == c) Eliminate(a, d);
            }
            return true;
          }
        }
        // Colour trap: a cell seeing both colours.
        bool any = false;
        for (int c = 0; c < Size(); ++c) {
          // colour is shared by every component of this digit, so cells already coloured by this
          // component or an earlier one are passed over.
          if (!(Open(c) & Bit(d)) || colour[static_cast<size_t>(c)] >= 0) continue;
          bool sees0 = false, sees1 = false;
          for (int a : component) {
            if (Sees(c, a)) (colour[static_cast<size_t>(a)] == 0 ? sees0 : sees1) = true;
          }
          if (sees0 && sees1) any |= Eliminate(c, d);
        }
        if (any) return true;
      }
    }
    return false;
  }

  // --- Chains -----------------------------------------------------------------------------

  enum class ChainKind { kX, kXY, kAIC };

  // Alternating inference chains over candidates: strong links (a cell with two candidates, or
  // a digit with two places in a house) alternate with weak links (same cell, or same digit in
  // sight). A chain that starts and ends on strong links makes one of its ends true, so any
  // candidate that sees both ends goes; a chain from a candidate back to itself makes it true.
  bool Chains(ChainKind kind) {
    // A node is cell * n + (d - 1); for example, with n = 9, cell 10 and digit 4 give node 93.
    const int n = n_, nodes = Size() * n_;
    auto present = [&](int node) {
      const int c = node / n, d = node % n + 1;
      if (!(Open(c) & Bit(d))) return false;
      // In xy-chains only candidates of cells with two candidates take part.
      return kind != ChainKind::kXY || std::popcount(Open(c)) == 2;
    };
    auto weak_any = [&](int a, int b) {
      const int ca = a / n, cb = b / n;
      return a != b && ((ca == cb) || (a % n == b % n && Sees(ca, cb)));
    };
    std::vector<std::vector<int>> strong(static_cast<size_t>(nodes)),
        weak(static_cast<size_t>(nodes));
    for (int node = 0; node < nodes; ++node) {
      if (!present(node)) continue;
      const int c = node / n, d = node % n + 1;
      auto& out = strong[static_cast<size_t>(node)];
      // Strong links within a cell serve xy-chains and AICs, and strong links within a house serve
      // x-chains and AICs. Weak links within a cell serve AICs only.
      if (kind != ChainKind::kX && std::popcount(Open(c)) == 2) {
        const int other = Digit(static_cast<uint16_t>(Open(c) & ~Bit(d)));
        out.push_back(c * n + other - 1);
      }
      if (kind != ChainKind::kXY) {
        for (int h : houses_of_[static_cast<size_t>(c)]) {
          const std::vector<int> ends = Positions(houses_[static_cast<size_t>(h)], d);
          if (ends.size() != 2) continue;
          const int on = (ends[0] == c ? ends[1] : ends[0]) * n + d - 1;
          if (std::find(out.begin(), out.end(), on) == out.end()) out.push_back(on);
        }
      }
      if (kind == ChainKind::kAIC) {
        for (int e = 1; e <= n; ++e) {
          if (e != d && present(c * n + e - 1))
            weak[static_cast<size_t>(node)].push_back(c * n + e - 1);
        }
      }
      for (int p : peers_[static_cast<size_t>(c)]) {
        if (present(p * n + d - 1)) weak[static_cast<size_t>(node)].push_back(p * n + d - 1);
      }
    }
    constexpr int kMaxLinks = 24;
    std::vector<int> dist(static_cast<size_t>(nodes) * 2);
    for (int s = 0; s < nodes; ++s) {
      if (strong[static_cast<size_t>(s)].empty()) continue;
      std::fill(dist.begin(), dist.end(), -1);
      // State 2n + 1: reached n through a strong link; 2n: through a weak link (or the start).
      std::vector<int> queue = {2 * s};
      dist[static_cast<size_t>(2 * s)] = 0;
      for (size_t qi = 0; qi < queue.size(); ++qi) {
        const int state = queue[qi], node = state / 2;
        const bool after_strong = state % 2 == 1;
        // Chains longer than 24 links are not followed.
        if (dist[static_cast<size_t>(state)] >= kMaxLinks) continue;
        const auto& next =
            after_strong ? weak[static_cast<size_t>(node)] : strong[static_cast<size_t>(node)];
        for (int x : next) {
          // X-chains follow only the start's digit.
          if (kind == ChainKind::kX && x % n != s % n) continue;
          // A strong link leads to an odd state and a weak link to an even one, so every walk
          // alternates, starting with a strong link out of s.
          const int xs = 2 * x + (after_strong ? 0 : 1);
          if (dist[static_cast<size_t>(xs)] >= 0) continue;
          dist[static_cast<size_t>(xs)] = dist[static_cast<size_t>(state)] + 1;
          queue.push_back(xs);
        }
      }
      // dist > 0 means s was reached again through a strong link: s being false forces s to be
      // true, so s is placed.
      if (dist[static_cast<size_t>(2 * s + 1)] > 0) {
        Place(s / n, s % n + 1);
        return true;
      }
      bool any = false;
      for (int e = 0; e < nodes; ++e) {
        // Each e reached through a strong link ends a chain whose two ends cannot both be false.
        if (e == s || dist[static_cast<size_t>(2 * e + 1)] < 0) continue;
        // Every candidate in the grid that sees both ends goes.
        const int ce = e / n, de = e % n + 1;
        for (int d = 1; d <= n; ++d) {
          const int z = ce * n + d - 1;
          // Other digits in e's own cell that also see s.
          if (d != de && z != s && (Open(ce) & Bit(d)) && weak_any(z, s)) any |= Eliminate(ce, d);
        }
        for (int p : peers_[static_cast<size_t>(ce)]) {
          const int z = p * n + de - 1;
          // Digit de in the peers of e's cell, kept only where that candidate also sees s.
          if (z != s && (Open(p) & Bit(de)) && weak_any(z, s)) any |= Eliminate(p, de);
        }
      }
      if (any) return true;
    }
    return false;
  }

 private:
  int Size() const { return static_cast<int>(cand_.size()); }
  // The candidates of an open cell (none for a placed one).
  uint16_t Open(int c) const {
    return value_[static_cast<size_t>(c)] ? 0 : cand_[static_cast<size_t>(c)];
  }
  // The digit of the lowest set bit, which is the digit itself for a one-bit mask.
  static int Digit(uint16_t m) { return std::countr_zero(m) + 1; }
  bool Sees(int a, int b) const {
    return sees_[static_cast<size_t>(a)].test(static_cast<size_t>(b));
  }
  Cells Where(int d) const {
    Cells at;
    for (int c = 0; c < Size(); ++c) {
      if (Open(c) & Bit(d)) at.set(static_cast<size_t>(c));
    }
    return at;
  }
  // Counts the open places for d in a house given by its index.
  int Count(int house, int d) const {
    return static_cast<int>(Positions(houses_[static_cast<size_t>(house)], d).size());
  }
  bool EliminateAll(const Cells& cells, int d) {
    bool any = false;
    for (int c = 0; c < Size(); ++c) {
      if (cells.test(static_cast<size_t>(c))) any |= Eliminate(c, d);
    }
    return any;
  }
  // Removes d from every open cell that sees all of `cells` (and is none of them).
  bool EliminateSeeingAll(const std::vector<int>& cells, int d) {
    // Starts from the cells with d open, then keeps only those that see every listed cell. A cell
    // does not see itself, so the listed cells drop out.
    Cells seen = Where(d);
    for (int c : cells) seen &= sees_[static_cast<size_t>(c)];
    return EliminateAll(seen, d);
  }

  static uint16_t Bit(int d) { return static_cast<uint16_t>(1u << (d - 1)); }
  // Calls f with every k-element subset of `items` until it returns true.
  static bool Choose(const std::vector<int>& items, int k,
                     const std::function<bool(const std::vector<int>&)>& f) {
    std::vector<int> set;
    std::function<bool(size_t)> walk = [&](size_t from) {
      // Subsets come in increasing index order. If items has fewer than k entries, f is never
      // called and Choose returns false.
      if (static_cast<int>(set.size()) == k) return f(set);
      for (size_t i = from; i < items.size(); ++i) {
        set.push_back(items[i]);
        if (walk(i + 1)) return true;
        set.pop_back();
      }
      return false;
    };
    return walk(0);
  }

  int n_;
  uint16_t all_;
  std::vector<std::vector<int>> houses_;
  std::vector<std::vector<int>> peers_;
  std::vector<std::vector<int>> houses_of_;  // by cell
  std::vector<Cells> sees_;                  // by cell
  std::vector<int> region_;                  // by cell
  std::vector<Cells> masks_;                 // by house
  std::vector<std::pair<int, int>> intersections_;
  std::vector<SumArea> cages_, areas_one_, areas_several_;
  std::vector<uint16_t> cand_;
  std::vector<uint8_t> value_;
};

// Links a technique's name, as counted in the grade, to its tier and to the Grid method that
// applies it.
struct Rule {
  const char* name;
  Tier tier;
  std::function<bool(Grid&)> apply;
};

const std::vector<Rule>& Rules() {
  // Built once, on the first call. The order is the priority GradeOn uses, so the several-house
  // rule of 45 is credited ahead of the naked pair when both would apply.
  static const std::vector<Rule> rules = {
      {"naked single", Tier::S, [](Grid& g) { return g.NakedSingle(); }},
      {"hidden single", Tier::S, [](Grid& g) { return g.HiddenSingle(); }},
      {"cage combination", Tier::S, [](Grid& g) { return g.CageCombinations(); }},
      {"cage and house", Tier::M, [](Grid& g) { return g.CageHouse(); }},
      {"rule of 45", Tier::M, [](Grid& g) { return g.RuleOf45(false); }},
      {"locked candidates", Tier::M, [](Grid& g) { return g.LockedCandidates(); }},
      {"rule of 45 on several houses", Tier::T, [](Grid& g) { return g.RuleOf45(true); }},
      {"naked pair", Tier::M, [](Grid& g) { return g.NakedSubset(2); }},
      {"hidden pair", Tier::M, [](Grid& g) { return g.HiddenSubset(2); }},
      {"naked triple", Tier::M, [](Grid& g) { return g.NakedSubset(3); }},
      {"hidden triple", Tier::M, [](Grid& g) { return g.HiddenSubset(3); }},
      {"x-wing", Tier::T, [](Grid& g) { return g.Fish(2); }},
      {"skyscraper", Tier::T, [](Grid& g) { return g.Skyscraper(); }},
      {"2-string kite", Tier::T, [](Grid& g) { return g.TwoStringKite(); }},
      {"xy-wing", Tier::T, [](Grid& g) { return g.XYWing(); }},
      {"xyz-wing", Tier::T, [](Grid& g) { return g.XYZWing(); }},
      {"w-wing", Tier::T, [](Grid& g) { return g.WWing(); }},
      {"swordfish", Tier::T, [](Grid& g) { return g.Fish(3); }},
      {"naked quad", Tier::T, [](Grid& g) { return g.NakedSubset(4); }},
      {"hidden quad", Tier::T, [](Grid& g) { return g.HiddenSubset(4); }},
      {"jellyfish", Tier::T, [](Grid& g) { return g.Fish(4); }},
      {"simple colouring", Tier::T, [](Grid& g) { return g.SimpleColouring(); }},
      {"x-chain", Tier::D, [](Grid& g) { return g.Chains(Grid::ChainKind::kX); }},
      {"xy-chain", Tier::D, [](Grid& g) { return g.Chains(Grid::ChainKind::kXY); }},
      {"aic", Tier::D, [](Grid& g) { return g.Chains(Grid::ChainKind::kAIC); }},
  };
  return rules;
}

}  // namespace

Tier TierOfTechnique(std::string_view name) {
  for (const Rule& rule : Rules()) {
    // Exact name match. An unknown name gives Tier::Unsolved.
    if (name == rule.name) return rule.tier;
  }
  return Tier::Unsolved;
}

ConstraintGrade GradeOn(const puzzle::GridGeometry& geometry, std::string_view puzzle,
                        Tier max_tier) {
  ConstraintGrade grade;
  Grid g(geometry);
  // A string of the wrong length, or with clashing givens, returns the grade as
  // default-constructed.
  if (!g.Load(puzzle)) return grade;
  Tier hardest = Tier::S;
  while (!g.Solved() && !g.Broken()) {
    const auto rule = std::find_if(Rules().begin(), Rules().end(),
                                   [&](const Rule& r) { return r.tier <= max_tier && r.apply(g); });
    if (rule == Rules().end()) break;
    hardest = std::max(hardest, rule->tier);
    // One count per step, keyed by the rule's name.
    ++grade.counts[rule->name];
  }
  grade.solution = g.Values();
  // Solved needs every cell placed with no open cell left empty. Otherwise the tier is Unsolved,
  // even when some steps were counted.
  grade.solved = g.Solved() && !g.Broken();
  grade.tier = grade.solved ? hardest : Tier::Unsolved;
  return grade;
}

}  // namespace quorvel::solve
