// Grading by technique on any grid geometry: the techniques a person uses, applied to the
// geometry's houses (rows, columns, regions of any shape, diagonals), easiest first and always
// restarting from the easiest, with the tier of the hardest one a solve needs: singles (S);
// locked candidates between houses that share three or more cells, naked and hidden pairs and
// triples (M); fish on rows and columns, quads, wings, skyscrapers, kites and simple colouring
// (T); chains (D). Where the geometry has cages: cage combinations (S), a digit a cage needs
// kept to one house and the rule of 45 on one house (M), on neighbouring rows or columns (T). A
// puzzle they cannot finish is unsolved.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "puzzle/geometry.h"
#include "solve/grader.h"

namespace quorvel::solve {

struct ConstraintGrade {
  bool solved = false;
  Tier tier = Tier::Unsolved;  // the hardest tier used, when solved
  std::string solution;        // the digits reached ("0" where open)
  std::map<std::string, int> counts;
};

// Grades `puzzle` (n x n characters, "1".."n" givens, "0" or "." empty) on `geometry` with the
// techniques up to `max_tier`.
ConstraintGrade GradeOn(const puzzle::GridGeometry& geometry, std::string_view puzzle,
                        Tier max_tier = Tier::D);

// The tier of a technique GradeOn names in its counts; Tier::Unsolved for a name it does not
// use.
Tier TierOfTechnique(std::string_view name);

}  // namespace quorvel::solve
