// The message catalogues: compiled by msgfmt from .po files written here, read back with their
// contexts, placeholders and plural rules; broken files refused, not read past their end.
#include "text/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e_util.h"
#include "text/message.h"

namespace quorvel::text {
namespace {

class Catalogues : public E2E {
 protected:
  // `po`'s catalogue, compiled by msgfmt.
  Catalogue Compile(const std::string& po) {
    // Writes the .po, compiles it with msgfmt --check and loads the result; a failure is recorded
    // as a test failure and an empty Catalogue is returned so the test runs on.
    std::ofstream(Path("c.po")) << po;
    const Result r = Shell("msgfmt --check -o " + Path("c.mo") + " " + Path("c.po"));
    EXPECT_EQ(r.status, 0) << r.out;
    std::string problem;
    std::optional<Catalogue> c = Catalogue::Load(Path("c.mo"), &problem);
    EXPECT_TRUE(c) << problem;
    return c ? *c : Catalogue();
  }
};

std::string Header(const char* language, const char* plural_forms) {
  // The header entry has an empty msgid; the \\n in the source puts a literal backslash-n inside
  // each .po string, as the format needs.
  return std::string("msgid \"\"\nmsgstr \"\"\n\"Language: ") + language +
         "\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: " + plural_forms +
         "\\n\"\n\n";
}

TEST_F(Catalogues, MessagesContextsAndPlaceholders) {
  const Catalogue c = Compile(Header("fr", "nplurals=2; plural=(n > 1);") +
                              "msgid \"Answers\"\nmsgstr \"Solutions\"\n\n"
                              "msgctxt \"level\"\nmsgid \"Hard\"\nmsgstr \"Difficile\"\n\n"
                              "msgctxt \"kind\"\nmsgid \"Hard\"\nmsgstr \"Dur\"\n\n"
                              "msgid \"{1} to {2}\"\nmsgstr \"de {1} à {2}\"\n\n"
                              "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
                              "msgid \"{1} has no level {2}\"\nmsgstr \"{2} : {1} ne l'a pas\"\n");
  EXPECT_EQ(c.Language(), "fr");
  EXPECT_EQ(c.Find("", "Answers"), "Solutions");
  EXPECT_EQ(c.Find("level", "Hard"), "Difficile");
  EXPECT_EQ(c.Find("kind", "Hard"), "Dur");
  EXPECT_EQ(c.Find("", "Hard"), "Hard") << "a context is part of the message";
  // An empty msgstr falls back to the msgid.
  EXPECT_EQ(c.Find("", "Untranslated"), "Untranslated");
  EXPECT_EQ(c.Find("", "Not in it"), "Not in it");
  // While use lives, Tr, Fill and Message::Text with no argument read c.
  UseCatalogue use(c);
  EXPECT_EQ(Fill(Tr("{1} to {2}"), {"Easy", "Hard"}), "de Easy à Hard");
  // A problem keeps its message until it is shown, in whichever catalogue shows it.
  const Message problem("{1} has no level {2}", {Message("Answers"), "extreme"});
  // The nested message is translated too, and the French text takes the placeholders in the other
  // order.
  EXPECT_EQ(problem.Text(), "extreme : Solutions ne l'a pas");
  EXPECT_EQ(problem.Text(English()), "Answers has no level extreme");
  EXPECT_TRUE(Message().empty());
  EXPECT_EQ(Message().Text(), "");
}

TEST_F(Catalogues, PluralRulesPickTheForm) {
  struct Case {
    const char* rule;
    uint64_t n;
    const char* form;
  };
  const std::string forms = "msgid \"{n} puzzle\"\nmsgid_plural \"{n} puzzles\"\n";
  const Catalogue french = Compile(Header("fr", "nplurals=2; plural=(n > 1);") + forms +
                                   "msgstr[0] \"{n} grille\"\nmsgstr[1] \"{n} grilles\"\n");
  // Three forms, chosen by a rule with every kind of operator a header uses.
  const Catalogue polish = Compile(
      Header("pl",
             "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
             "2);") +
      forms + "msgstr[0] \"{n} A\"\nmsgstr[1] \"{n} B\"\nmsgstr[2] \"{n} C\"\n");
  // Traces: French 0 gives n > 1 false, form 0; Polish 22 has n%10 = 2 and n%100 = 22 >= 20, form
  // 1; Polish 13 has n%100 = 13, neither below 10 nor from 20 up, form 2.
  const std::pair<const Catalogue*, Case> cases[] = {
      {&french, {"", 0, "0 grille"}},    {&french, {"", 1, "1 grille"}},
      {&french, {"", 2, "2 grilles"}},   {&polish, {"", 1, "1 A"}},
      {&polish, {"", 3, "3 B"}},         {&polish, {"", 5, "5 C"}},
      {&polish, {"", 13, "13 C"}},       {&polish, {"", 22, "22 B"}},
      {&English(), {"", 1, "1 puzzle"}}, {&English(), {"", 0, "0 puzzles"}},
  };
  for (const auto& [catalogue, k] : cases) {
    UseCatalogue use(*catalogue);
    // TrN and Message::Plural must pick the same form.
    EXPECT_EQ(TrN("{n} puzzle", "{n} puzzles", k.n), k.form) << catalogue->Language() << k.n;
    EXPECT_EQ(Message::Plural("{n} puzzle", "{n} puzzles", k.n).Text(), k.form);
  }
}

TEST_F(Catalogues, BrokenFilesAreRefused) {
  Compile(Header("de", "nplurals=2; plural=(n != 1);") +
          "msgid \"Answers\"\nmsgstr \"Lösungen\"\n");
  std::ifstream in(Path("c.mo"), std::ios::binary);
  const std::string mo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(mo.size(), 40u);
  ASSERT_TRUE(Catalogue::Parse(mo));
  // Every cut of the file is refused or read within its bytes (the sanitizers watch).
  for (size_t size = 0; size < mo.size(); ++size) Catalogue::Parse(mo.substr(0, size));
  // The .mo header is seven 32-bit words, 28 bytes, so 27 bytes cannot hold it.
  EXPECT_FALSE(Catalogue::Parse(mo.substr(0, 27)));
  // Bytes of 'x' lack the .mo magic number.
  EXPECT_FALSE(Catalogue::Parse(std::string(64, 'x')));
  // An offset past the end.
  std::string far = mo;
  // Bytes 16 to 19 hold the offset of the translations table; setting two of them to 0xff points
  // it far past this small file, whichever byte order it uses.
  far[16] = '\xff', far[17] = '\xff';
  EXPECT_FALSE(Catalogue::Parse(far));
  std::string problem;
  EXPECT_FALSE(Catalogue::Load(Path("missing.mo"), &problem));
  // A failed Load names the file in its problem text.
  EXPECT_NE(problem.find("missing.mo"), std::string::npos) << problem;
  // A plural rule that cannot be read.
  std::ofstream(Path("bad.po")) << Header("xx", "nplurals=2; plural=(n > );") +
                                       "msgid \"a\"\nmsgstr \"b\"\n";
  // msgfmt may itself reject the unreadable rule; only when it writes the file does the test check
  // that Load refuses it.
  if (Shell("msgfmt -o " + Path("bad.mo") + " " + Path("bad.po")).status == 0) {
    EXPECT_FALSE(Catalogue::Load(Path("bad.mo")));
  }
}

TEST(EnglishCatalogue, IsBuiltInAndGivesTheSourcesWords) {
  EXPECT_EQ(English().Language(), "en");
  EXPECT_GT(English().size(), 100u);
  EXPECT_EQ(English().Find("level", "Hard Sudoku"), "Hard Sudoku");
  // Lists join with commas and a final "and"; one item stands alone.
  EXPECT_EQ(AndList({"a", "b", "c"}), "a, b and c");
  EXPECT_EQ(OrList({"a", "b"}), "a or b");
  EXPECT_EQ(OrList({"a"}), "a");
}

}  // namespace
}  // namespace quorvel::text
