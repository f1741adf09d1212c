// The words of the English messages, to find any left untranslated in what a catalogue made.
#pragma once

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace quorvel::testing {

// The words of the English messages: every run of three or more letters in a msgid of the
// template that has a vowel (the pseudo-translation cannot change "RGB").
inline std::set<std::string> EnglishWords(const std::string& pot) {
  std::ifstream in(pot);
  std::set<std::string> words;
  const std::regex id(R"re(^(msgid|msgid_plural|)\s*"(.*)"$)re"), word("[A-Za-z]{3,}");
  std::string line;
  bool in_id = false;
  while (std::getline(in, line)) {
    if (line.rfind("msgstr", 0) == 0 || line.rfind("msgctxt", 0) == 0) in_id = false;
    if (line.rfind("msgid", 0) == 0) in_id = true;
    std::smatch m;
    if (!in_id || !std::regex_match(line, m, id)) continue;
    const std::string text = m[2];
    for (auto w = std::sregex_iterator(text.begin(), text.end(), word); w != std::sregex_iterator();
         ++w) {
      if (w->str().find_first_of("aeiouyAEIOUY") != std::string::npos) words.insert(w->str());
    }
  }
  return words;
}

// The words of `text` that are English messages' words: runs of ASCII letters (a letter with an
// accent belongs to the word it is in) found in `english`.
inline std::set<std::string> EnglishIn(const std::string& text,
                                       const std::set<std::string>& english) {
  std::set<std::string> found;
  std::string word;
  bool ascii = true;
  for (size_t i = 0; i <= text.size(); ++i) {
    const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (std::isalpha(c) || c >= 0x80) {
      word.push_back(static_cast<char>(c));
      ascii = ascii && c < 0x80;
      continue;
    }
    if (ascii && english.count(word) > 0) found.insert(word);
    word.clear();
    ascii = true;
  }
  return found;
}

inline std::string Joined(const std::set<std::string>& words) {
  std::string all;
  for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
  return all;
}

}  // namespace quorvel::testing
