// The command table: `--help` and docs/sim.md say what the table holds, and an entry added
// to it is dispatched with no change to the dispatcher.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"
#include "platform/driver/driver.h"

namespace {

// A newline at the end of the text adds no empty last line, so the size of the result can be
// compared with a count of help lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The platform's own entries, in a table of their own.
pf::DriverCommands platform_table() {
  // A new table rather than the shared instance, which also holds this file's probe command.
  pf::DriverCommands t;
  pf::driver::add_time_commands(t);
  pf::driver::add_scene_commands(t);
  pf::driver::add_input_commands(t);
  pf::driver::add_prefs_commands(t);
  pf::driver::add_app_commands(t);
  return t;
}

TEST(DriverCommands, HelpHasOneLinePerFormOfEveryEntryInTableOrder) {
  const pf::DriverCommands& table = pf::DriverCommands::instance();
  auto help = lines_of(pf::driver_help());
  ASSERT_FALSE(help.empty());
  size_t line = 1;  // after the heading
  for (const std::string& name : table.order()) {
    for (auto& form : table.find(name)->forms) {
      // Stops the test before help[line++] would read past the end when the help has too few
      // lines.
      ASSERT_LT(line, help.size()) << form.grammar;
      const std::string& h = help[line++];
      EXPECT_EQ(h.rfind("  " + form.grammar + "  ", 0), 0u) << h;
      EXPECT_EQ(h.substr(h.size() - form.help.size()), form.help) << h;
      // For the name "probe" and the form "probe A [B]" the first six characters must be "probe ".
      // A form that is the bare name is compared without the space, so "prober" would fail.
      EXPECT_EQ(form.grammar.substr(0, name.size() + 1), name + (form.grammar.size() > name.size() ? " " : ""))
          << "a form starts with its command";
    }
  }
  EXPECT_EQ(line, help.size()) << "help has no line the table does not";
  // The ordered list and the look-up table must hold the same number of entries, so the walk over
  // order() misses none.
  EXPECT_EQ(table.order().size(), table.all().size());
}

TEST(DriverCommands, EveryFormIsAcceptedAndAWrongNumberOfWordsPrintsTheUsage) {
  pf::Engine eng;
  for (auto& [name, cmd] : pf::DriverCommands::instance().all()) {
    for (auto& form : cmd.forms) {
      // Words are counted with the command's name, which is why one is taken off below. "probe A
      // [B]" has three words, one of them optional, so the command must accept two arguments and
      // also one.
      size_t words = 0, optional = 0;
      std::istringstream in(form.grammar);
      for (std::string w; in >> w;) {
        ++words;
        optional += w.front() == '[';
      }
      EXPECT_TRUE(cmd.accepts(words - 1)) << form.grammar;
      EXPECT_TRUE(cmd.accepts(words - 1 - optional)) << form.grammar;
    }
    std::string line = name;
    // Nine arguments have to be more than the command takes. The exact output shows that the line
    // ended in the usage error and printed nothing else.
    for (int i = 0; i < 9; ++i) line += " x";
    std::ostringstream out;
    pf::Driver d(eng, out);
    d.run_line(line);
    EXPECT_EQ(out.str(), "error: usage: " + cmd.usage() + "\n") << name;
  }
}

// As a subsystem adds one, from a file of its own.
std::vector<std::string> g_probe_args;
// The arguments come without the command's name, and the count is checked against the forms before
// run is called, so a[0] exists here. An empty optional means success; a string becomes the error
// text.
PF_DRIVER_COMMAND("probe", {.forms = {{"probe A [B]", "a test's own command"}},
                            .run = [](pf::Driver&, const std::vector<std::string>& a) -> std::optional<std::string> {
                              if (a[0] == "bad") return std::string("probe is not bad");
                              g_probe_args = a;
                              return std::nullopt;
                            }});

TEST(DriverCommands, AnAddedEntryIsDispatchedAndListed) {
  pf::Engine eng;
  std::ostringstream out;
  pf::Driver d(eng, out);
  EXPECT_TRUE(d.run_line("probe one two"));
  EXPECT_EQ(g_probe_args, (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(d.run_line("probe bad"));
  EXPECT_FALSE(d.run_line("probe"));
  // The stream gathers the output of all three lines: the successful one printed nothing, and the
  // two failures one error each.
  EXPECT_EQ(out.str(), "error: probe is not bad\nerror: usage: probe A [B]\n");
  EXPECT_NE(pf::driver_help().find("  probe A [B]  "), std::string::npos);
  // A name already in the table is refused with an exception, so a second entry cannot silently
  // replace the first.
  EXPECT_THROW(pf::DriverCommands::instance().add("probe", {.forms = {{"probe", "again"}}, .run = nullptr}),
               std::logic_error);
}

// docs/sim.md describes each form of the platform's commands in its table, as `grammar`.
TEST(DriverCommands, TheDriversDocumentListsEveryForm) {
  std::ifstream in(std::string(BRINDLE_SOURCE_DIR) + "/docs/sim.md");
  ASSERT_TRUE(in) << "docs/sim.md";
  std::stringstream doc;
  doc << in.rdbuf();
  pf::DriverCommands table = platform_table();
  for (const std::string& name : table.order())
    for (auto& form : table.find(name)->forms) {
      std::string cell = "| `";
      // A bare | would end the cell of a Markdown table, so the document writes it as \| and the
      // searched text must do the same: a form with on|off is looked for as on\|off.
      for (char c : form.grammar) cell += c == '|' ? std::string("\\|") : std::string(1, c);
      cell += "` |";
      EXPECT_NE(doc.str().find(cell), std::string::npos) << cell;
    }
}

}  // namespace
