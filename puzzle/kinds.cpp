/*
 * Builds, once, the table of every puzzle kind the program knows and answers lookups in it. Each
 * entry comes from its own function and carries the kind's key word, its translatable titles and
 * rules, its level-to-bank mapping and bank file prefix, and the functions that build its grid
 * geometry and its list of symmetry moves. Kinds() assembles the entries in listing order on its
 * first call and checks the bank totals before the table can be read. KindOf, KindByKey, KindTitle
 * and KindKeys all walk that one table, so a new entry with variant or ladder banks changes the
 * totals that check compares against.
 */
#include "puzzle/kinds.h"

#include <stdexcept>

#include "text/catalogue.h"

namespace quorvel::puzzle {
namespace {

using text::Msg;
using text::MsgC;

// Every geometry builder takes a layout string so that all kinds share one function type; only the
// Jigsaw builder reads it, and the others ignore it.
GridGeometry ClassicGeometry(std::string_view) { return GridGeometry::Classic(); }
// Classic rows, columns and boxes, with the two long diagonals added as extra houses.
GridGeometry XGeometry(std::string_view) {
  return GridGeometry(GridGeometry::Classic()).AddDiagonals();
}
GridGeometry JigsawGeometry(std::string_view layout) {
  // Only the length is checked here. In reading order, each character names its cell's region,
  // from '1' for region 0 up to '9' for region 8.
  if (layout.size() != 81) throw std::invalid_argument("a Jigsaw layout has 81 cells");
  std::vector<int> regions;
  for (char c : layout) regions.push_back(c - '1');
  return GridGeometry::Regions(9, std::move(regions));
}
// The four windows of Hyper Sudoku: rows and columns 2-4 and 6-8 (counted from 1).
std::vector<std::vector<int>> HyperWindows() {
  std::vector<std::vector<int>> windows;
  // The values of top and left are 1 and 5, counted from 0. So the first window covers cells
  // 10-12, 19-21 and 28-30, and the last one covers cells 50-52, 59-61 and 68-70.
  for (int top : {1, 5}) {
    for (int left : {1, 5}) {
      std::vector<int> cells;
      for (int r = top; r < top + 3; ++r) {
        for (int c = left; c < left + 3; ++c) cells.push_back(r * 9 + c);
      }
      windows.push_back(cells);
    }
  }
  return windows;
}
GridGeometry HyperGeometry(std::string_view) {
  GridGeometry geometry = GridGeometry::Classic();
  // The windows come after the classic houses, as four more houses.
  for (std::vector<int>& window : HyperWindows()) geometry.AddHouse(std::move(window));
  return geometry;
}
GridGeometry SixGeometry(std::string_view) { return GridGeometry::Boxes(6, 2, 3); }
GridGeometry FourGeometry(std::string_view) { return GridGeometry::Boxes(4, 2, 2); }

// Each move list is built on its first call and kept from then on; the kinds' table stores these
// functions, not the lists. Jigsaw, Hyper and Killer use only the eight turns and mirrors of the
// whole square.
const std::vector<Move>& XMoveList() {
  static const std::vector<Move> moves = XMoves();
  return moves;
}
const std::vector<Move>& JigsawMoveList() {
  static const std::vector<Move> moves = SquareMoves(9);
  return moves;
}
// The turns and mirrors of the square keep the boxes and the windows.
const std::vector<Move>& HyperMoveList() {
  static const std::vector<Move> moves = SquareMoves(9);
  return moves;
}
const std::vector<Move>& SixMoveList() {
  // Boxes here are two rows by three columns, so BoxMoves reorders bands of two rows and stacks of
  // three columns. It makes no transpose, because it adds one only when box rows equal box
  // columns.
  static const std::vector<Move> moves = BoxMoves(6, 2, 3);
  return moves;
}
const std::vector<Move>& FourMoveList() {
  // Square 2 x 2 boxes also allow the transpose, so this list is twice as long as it would be
  // without it.
  static const std::vector<Move> moves = BoxMoves(4, 2, 2);
  return moves;
}

// Killer's cages must stay connected: only the turns and mirrors of the square keep every pair
// of neighbouring cells neighbours (moving rows or bands would tear cages that cross them), and
// they keep a layout symmetric under the half turn symmetric.
const std::vector<Move>& KillerMoveList() {
  static const std::vector<Move> moves = SquareMoves(9);
  return moves;
}

// The classic levels' banks: Easy and Standard share the second.
constexpr std::array<int, 6> kClassicBanks = {0, 1, 1, 2, 3, 4};

// The banks of the 9 x 9 variants, one a classic bank level.
const std::vector<KindInfo::BankRecipe> kNineByNine = {
    {1, 38, 48, true}, {1, 22, 34, false, true}, {2, 12, 36}, {3, 12, 52}, {4, 12, 40}};

// One entry a kind, in the order the front ends list them.
KindInfo StandardKind() {
  // Of the entries made here, only Standard sets a ladder prefix, so it alone adds six ladder
  // banks to the check in Kinds(). Its lines_by_columns makes FromLine read its bank lines column
  // by column.
  KindInfo k;
  k.kind = PuzzleKind::kStandard, k.key = "standard", k.title = Msg("Sudoku"),
  k.caption = MsgC("kind", "Standard");
  k.genre = MsgC("genre", "SUDOKU");
  k.candidates = true;
  k.bank_of_level = kClassicBanks, k.banks = 5, k.bank_prefix = "tk";
  k.geometry = ClassicGeometry;
  k.lines_by_columns = true;
  k.ladder_prefix = "st";
  k.fresh = true;
  return k;
}

KindInfo SamuraiKind() {
  // Samurai shares the classic banks and the "tk" prefix with Standard. It is not marked as a
  // variant and sets no ladder prefix, so it adds to neither bank total.
  KindInfo k;
  k.kind = PuzzleKind::kSamurai, k.key = "samurai", k.title = Msg("Samurai Sudoku"),
  k.caption = MsgC("kind", "Samurai");
  k.genre = MsgC("genre", "SAMURAI SUDOKU");
  k.five_grids = true;
  k.bank_of_level = kClassicBanks, k.banks = 5, k.bank_prefix = "tk";
  k.geometry = ClassicGeometry;
  k.lines_by_columns = true;
  return k;
}

KindInfo XKind() {
  KindInfo k;
  k.kind = PuzzleKind::kX, k.key = "x", k.title = Msg("X-Sudoku"),
  k.caption = MsgC("kind", "X-Sudoku"), k.help = Msg("X-Sudoku");
  k.genre = MsgC("genre", "X-SUDOKU");
  k.variant = true;
  k.bank_of_level = kClassicBanks, k.banks = 5, k.bank_prefix = "x";
  // Both diagonals, row by row: each row's cell of the first, then of the second.
  for (int r = 0; r < 9; ++r) {
    // The centre cell 40 lies on both diagonals, and the test keeps it once. Row 0 adds 0 then 8,
    // row 4 adds only 40, and the list holds 17 cells.
    k.shaded.push_back(r * 9 + r);
    if (8 - r != r) k.shaded.push_back(r * 9 + 8 - r);
  }
  k.extra_houses = Msg("its row, its column, its box or its diagonal");
  k.rules =
      Msg("X-Sudoku is Sudoku with one rule more. Fill every empty cell with a digit from 1 "
          "to 9 so that each row, each column and each box of 3 x 3 cells holds every digit "
          "exactly once, and so does each of the two long diagonals: the grey cells from "
          "corner to corner.");
  k.geometry = XGeometry;
  // These are the moves that also keep both diagonals, so a scrambled puzzle is still an X-Sudoku.
  k.moves = XMoveList;
  k.recipes = kNineByNine;
  return k;
}

KindInfo JigsawKind() {
  KindInfo k;
  k.kind = PuzzleKind::kJigsaw, k.key = "jigsaw", k.title = Msg("Jigsaw Sudoku"),
  k.caption = MsgC("kind", "Jigsaw");
  k.genre = MsgC("genre", "JIGSAW SUDOKU");
  k.variant = true;
  k.bank_of_level = kClassicBanks, k.banks = 5, k.bank_prefix = "jigsaw";
  k.houses = Msg("its row, its column or its region");
  k.rules =
      Msg("Jigsaw Sudoku has nine rows and nine columns, and in place of boxes nine regions "
          "of nine cells each, outlined by heavy lines, whose shapes change from puzzle to "
          "puzzle. Fill every empty cell with a digit from 1 to 9 so that each row, each "
          "column and each region holds every digit exactly once.");
  k.geometry = JigsawGeometry;
  // Its bank lines carry a region layout after the grid. FromLine reads that layout into regions,
  // and JigsawGeometry turns it into houses.
  k.own_layout = true;
  k.moves = JigsawMoveList;
  k.recipes = kNineByNine;
  return k;
}

KindInfo SixKind() {
  KindInfo k;
  k.kind = PuzzleKind::kSix, k.key = "6x6", k.title = Msg("6x6 Sudoku"),
  k.caption = MsgC("kind", "6x6"), k.size = 6;
  k.genre = MsgC("genre", "6x6 SUDOKU");
  k.variant = true;
  // A -1 marks a level the kind does not offer. A 6 x 6 grid has levels 0..3 only, each with its
  // own bank, four banks in all.
  k.bank_of_level = {0, 1, 2, 3, -1, -1}, k.banks = 4, k.bank_prefix = "6x6-";
  k.rules =
      Msg("A 6x6 Sudoku has six rows, six columns and six boxes of two rows and three "
          "columns. Fill every empty cell with a digit from 1 to 6 so that each row, each "
          "column and each box holds every digit exactly once.");
  k.geometry = SixGeometry;
  k.moves = SixMoveList;
  k.recipes = {{1, 18, 22, true}, {1, 13, 17, true}, {1, 8, 14, false, true}, {2, 8, 16}};
  return k;
}

KindInfo FourKind() {
  KindInfo k;
  k.kind = PuzzleKind::kFour, k.key = "4x4", k.title = Msg("4x4 Sudoku"),
  k.caption = MsgC("kind", "4x4"), k.size = 4;
  k.genre = MsgC("genre", "4x4 SUDOKU");
  k.variant = true;
  // Only levels 0 and 1 are offered, each with its own bank.
  k.bank_of_level = {0, 1, -1, -1, -1, -1}, k.banks = 2, k.bank_prefix = "4x4-";
  k.rules =
      Msg("A 4x4 Sudoku has four rows, four columns and four boxes of 2 x 2 cells. Fill "
          "every empty cell with a digit from 1 to 4 so that each row, each column and each "
          "box holds every digit exactly once.");
  k.geometry = FourGeometry;
  k.moves = FourMoveList;
  k.recipes = {{1, 8, 10, true}, {1, 4, 7, true}};
  return k;
}

KindInfo HyperKind() {
  KindInfo k;
  k.kind = PuzzleKind::kHyper, k.key = "hyper", k.title = Msg("Hyper Sudoku"),
  k.caption = MsgC("kind", "Hyper"), k.help = Msg("four grey windows");
  k.genre = MsgC("genre", "HYPER SUDOKU");
  k.variant = true;
  k.bank_of_level = kClassicBanks, k.banks = 5, k.bank_prefix = "hyper";
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      // A cell is grey when neither its row nor its column is 0, 4 or 8. That leaves rows and
      // columns 1-3 and 5-7, which gives 36 cells, exactly the four windows of HyperWindows.
      if (r % 4 != 0 && c % 4 != 0) k.shaded.push_back(r * 9 + c);
    }
  }
  k.extra_houses = Msg("its row, its column, its box or its grey window");
  k.rules =
      Msg("Hyper Sudoku is Sudoku with four houses more. Fill every empty cell with a digit "
          "from 1 to 9 so that each row, each column and each box of 3 x 3 cells holds every "
          "digit exactly once, and so does each of the four grey windows of 3 x 3 cells "
          "inside the grid.");
  k.geometry = HyperGeometry;
  k.moves = HyperMoveList;
  k.recipes = kNineByNine;
  return k;
}

// Killer Sudoku: cages over an empty grid, laid out symmetric under the half turn, scrambled by
// the turns and mirrors of the square; its digits are never relabelled (the sums would change).
KindInfo KillerKind() {
  KindInfo k;
  k.kind = PuzzleKind::kKiller, k.key = "killer", k.title = Msg("Killer Sudoku"),
  k.caption = MsgC("kind", "Killer"), k.help = Msg("cages with sums, no givens");
  k.genre = MsgC("genre", "KILLER SUDOKU");
  k.variant = true;
  // Killer offers no level 4 or 5, so it has four banks.
  k.bank_of_level = {0, 1, 2, 3, -1, -1}, k.banks = 4, k.bank_prefix = "killer";
  k.houses = Msg("its row, its column, its box or its cage");
  k.rules =
      Msg("Killer Sudoku prints no digits, only cages: groups of cells outlined by dashed "
          "lines, each with its sum in its corner. Fill every cell with a digit from 1 to 9 so "
          "that each row, each column and each box of 3 x 3 cells holds every digit exactly "
          "once, the digits of each cage add up to its sum, and no digit repeats within a cage.");
  k.geometry = ClassicGeometry;
  // Cages come from the cage map in the bank line, and GeometryOf adds them on top of the classic
  // houses.
  k.caged = true;
  k.relabel = false;
  k.moves = KillerMoveList;
  return k;
}

// This order is the table order. It sets the front ends' listing, the word order of KindKeys and
// which entry every lookup finds first.
std::vector<KindInfo> MakeKinds() {
  return {StandardKind(), SamuraiKind(), XKind(),     JigsawKind(),
          SixKind(),      FourKind(),    HyperKind(), KillerKind()};
}

}  // namespace

const std::vector<KindInfo>& Kinds() {
  // The lambda runs on the first call. If the totals disagree it throws before the table is
  // stored, so every later call retries and throws again instead of using a bad table.
  static const std::vector<KindInfo> kinds = [] {
    std::vector<KindInfo> made = MakeKinds();
    int variant_banks = 0, ladder_banks = 0;
    for (const KindInfo& k : made) {
      // Each variant entry adds its bank count: X 5, Jigsaw 5, 6 x 6 4, 4 x 4 2, Hyper 5 and
      // Killer 4, 25 in all. Each entry with a ladder prefix adds six.
      variant_banks += k.variant ? k.banks : 0;
      ladder_banks += k.ladder_prefix.empty() ? 0 : 6;
    }
    if (variant_banks != kVariantBankCount || ladder_banks != kLadderBankCount) {
      throw std::logic_error(
          "the kinds' table has a number of variant or ladder banks other than "
          "kVariantBankCount or kLadderBankCount");
    }
    return made;
  }();
  return kinds;
}

// This is a linear search over the table. A kind with no entry throws invalid_argument instead of
// returning an empty entry.
const KindInfo& KindOf(PuzzleKind kind) {
  for (const KindInfo& k : Kinds()) {
    if (k.kind == kind) return k;
  }
  throw std::invalid_argument("a puzzle kind without an entry");
}

// The key must match exactly, case included. An unknown key gives nullopt, so callers can report
// it.
std::optional<PuzzleKind> KindByKey(std::string_view key) {
  for (const KindInfo& k : Kinds()) {
    if (k.key == key) return k.kind;
  }
  return std::nullopt;
}

std::string KindTitle(PuzzleKind kind) { return text::Tr(KindOf(kind).title); }

std::string KindCaption(const KindInfo& kind) { return text::TrC(kind.caption); }

std::string KindKeys() {
  std::string keys;
  const std::vector<KindInfo>& kinds = Kinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // A separator goes before each key after the first: ", " in general, " or " before the last.
    // Three keys a, b, c give "a, b or c", and a single key stands alone.
    if (i > 0) keys += i + 1 == kinds.size() ? " or " : ", ";
    keys += kinds[i].key;
  }
  return keys;
}

}  // namespace quorvel::puzzle
