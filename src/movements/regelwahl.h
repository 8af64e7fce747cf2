#pragma once
// Which box a rule writes that keeps the boxes of one relation in step (total = live-born +
// stillborn, amount = count x price, withdrawal end = treatment date + days): the box the rule
// names, unless the farmer typed it; then another box of the relation he left to the rules, so
// that what he typed stays.

#include <initializer_list>

namespace ebrix {

inline constexpr int keinebox = -1;

// ziel when frei(ziel), else the first of andere with frei(); keinebox when the farmer typed them
// all (each rule says what holds then). frei(i): box i is left to the rules.
template <class Frei>
int regelbox(int ziel, std::initializer_list<int> andere, Frei frei) {
  if (frei(ziel)) return ziel;
  for (int a : andere)
    if (frei(a)) return a;
  return keinebox;
}

}  // namespace ebrix
