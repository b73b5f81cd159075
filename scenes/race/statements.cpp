/*
 * Joins two sources by level index to make the quest records: the sentences written here and the
 * kind held in the level table. The sentence is display text only; the target, its amount and the
 * flag that is set all follow from the kind. Nothing compares the two, so a level whose kind
 * changes in the table needs its sentence rewritten here as well, and the sentences must stay in
 * level order.
 */
#include "scenes/race/statements.h"

#include <array>
#include <string_view>

#include "race/level_table.h"

namespace race_statements {

namespace {

// Index by index. Race levels: be first at the flag. Coins levels: first, with more than two
// coins or close calls. Close-call levels: the same, told as a skimming challenge.
constexpr std::array<std::string_view, levels::kLevelCount> kStatements = {
    // 0 to 4: Bike Mode, the first city nights.
    "Welcome to the streets! One rival, one flag. Get to the finish before him and before the clock hits zero.",
    "Two riders are waiting at the lights. Outrun them both across the old town and take the flag.",
    "The desert road is littered with gold. Grab more than two coins and reach the flag first.",
    "Traffic is heavy tonight. Skim past it for more than two close calls, then beat your rival home.",
    "A long boulevard and a quick rival. Keep the throttle open and be first at the flag.",
    // 5 to 24: Horse Mode.
    "Saddle up! Gallop through the market square and reach the flag before your rival's horse.",
    "Two horses break from the gates with you. Clear the hurdles and finish ahead of both.",
    "The dunes hide scattered coins. Collect more than two on your way and cross the line first.",
    "Snow on the pass and riders close by. Brush past them for more than two close calls, then win.",
    "Down the avenue at full gallop. One rival, two minutes of nerve: first to the flag wins.",
    "Cobbles, crowds and a rival who never tires. Jump clean and take the flag first.",
    "Gold glints between the rocks. Pick up more than two coins and be first at the finish.",
    "A frozen valley and a tight trail. Score more than two close calls and get home first.",
    "The city bells are ringing for you. Beat your rival to the flag before time runs out.",
    "Narrow streets, high hurdles. Keep your line and finish ahead of the pack.",
    "A sandstorm has scattered the coins. Gather more than two and reach the flag first.",
    "The snow is deep and the riders are close. Cut past them for more than two close calls.",
    "A sprint through the square. Stay ahead of your rival all the way to the flag.",
    "The park course is full of hurdles. Jump them all and be the first to finish.",
    "Hot sand, shining coins. Take more than two of them and win the race to the flag.",
    "Pines, ice and a rival at your shoulder. Score more than two close calls and finish first.",
    "Night falls on the old town. Race your rival to the flag under the lamps.",
    "The grand city derby. Clear every hurdle and cross the line ahead of everyone.",
    "The last desert run. Collect more than two coins and take the flag first.",
    "The summit trail. Brush past the other riders for more than two close calls and win the crown.",
    // 25 to 39: Bike Mode, the later city.
    "Back on the bike! A long city loop against a rival who knows it well. Take the flag first.",
    "The highway crosses the desert, and coins lie on the asphalt. Grab more than two and win.",
    "Rush hour. Thread the traffic for more than two close calls and beat your rival home.",
    "A short, sharp sprint down the boulevard. First to the flag takes it.",
    "The ring road at full speed. Leave your rival behind and reach the finish first.",
    "Desert heat and scattered gold. Pick up more than two coins and cross the line first.",
    "Buses, taxis and a rival on your tail. Score more than two close calls, then win.",
    "The harbour run. Beat your rival to the flag before the clock runs out.",
    "Across the bridges and through the tunnels. Finish ahead of your rival.",
    "The dunes are paved with coins today. Collect more than two and reach the flag first.",
    "Late-night traffic. Skim it for more than two close calls and take the win.",
    "The city sprint final. One rival, one flag, no second chances.",
    "The grand tour of the city. Outride your rival all the way to the finish.",
    "The desert grand prix. Grab more than two coins and be first across the line.",
    "The last ride of the city. More than two close calls and the flag, and the streets are yours.",
};

}  // namespace

// Each call builds a new list, so the caller may change its copy without affecting later calls.
std::vector<Quests::AllQuests> all_quests() {
  // Sized in full before the loop, so each record is filled in place through a reference and
  // nothing is moved while that reference is in use.
  std::vector<Quests::AllQuests> out(levels::kLevelCount);
  for (int i = 0; i < levels::kLevelCount; ++i) {
    Quests::AllQuests& q = out[static_cast<size_t>(i)];
    // Names count from one while indices count from zero: index 0 is "Level 1" and index 39 is
    // "Level 40".
    q.name = "Level " + std::to_string(i + 1);
    // The array has a fixed size of kLevelCount. One sentence too many does not compile, but one
    // too few does, and leaves the last level with an empty statement.
    q.statement = std::string(kStatements[static_cast<size_t>(i)]);
    // The loop relies on row() giving a row for every index from 0 to kLevelCount - 1, as the
    // pointer is used directly below.
    const levels::LevelRow* r = levels::row(i);
    Quests::Kill goal;
    goal.name = "Goal";
    // A new kind needs its own case here. Without one the goal would keep its name but get no
    // target or amount, and none of the three flags would be set.
    switch (r->kind) {
      // Coming first happens once, so the amount is 1.
      case levels::Kind::race: goal.target = "Success", goal.amount = 1, q.reach = true; break;
      // The sentences say "more than two", which is stored as 3, the smallest count that meets it;
      // close calls use the same number.
      case levels::Kind::coins: goal.target = "Coins", goal.amount = 3, q.eat = true; break;
      case levels::Kind::close_calls: goal.target = "Closecall", goal.amount = 3, q.kill = true; break;
    }
    // The list holds this one goal. On coins and close-call levels the sentence also asks for
    // first place, but the target list carries only the count.
    q.targets = {goal};
  }
  return out;
}

}  // namespace race_statements
