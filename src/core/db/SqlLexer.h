#pragma once
// Tokens and a parenthesis tree of one SQL text. The dialect translator works
// on this tree so that it never looks inside string literals and always knows
// which tokens belong to which function argument.

#include <vector>

#include <QString>

namespace core::sql {

enum class Tok {
  Space,     // blanks and line ends
  Comment,   // -- to line end, /* ... */
  Word,      // identifier or keyword
  Quoted,    // "name": text holds the name without quotes
  Bracket,   // [name]: text holds the name without brackets
  String,    // 'text' literal: text holds it verbatim, quotes included
  Number,
  DateLit,   // #...#: text holds what stands between the marks
  Param,     // ? placeholder
  Op,        // operators and any other punctuation
  Comma,
  Semicolon,
  Raw,       // produced by the translator: emitted as is
  Clock,     // produced by the translator: the current time (text: now/date/time)
  Group,     // ( ... ): kids hold the content
};

struct Node {
  Tok kind = Tok::Raw;
  QString text;
  int param = -1;  // Param: 0-based index of the caller's value
  std::vector<Node> kids;

  bool is(Tok k) const { return kind == k; }
  bool isWord(const char* lowerWord) const;  // case-insensitive keyword test
  bool significant() const { return kind != Tok::Space && kind != Tok::Comment; }
  QString lower() const { return text.toLower(); }
};

using Nodes = std::vector<Node>;

// Splits the text into a tree. False (and `error` set) for an unbalanced
// parenthesis or an unterminated literal.
bool Parse(const QString& sql, Nodes& out, QString* error);

Node MakeRaw(const QString& text);
Node MakeGroup(Nodes kids);

// Index of the next / previous significant node, or -1.
int NextSig(const Nodes& n, int i);
int PrevSig(const Nodes& n, int i);

// Splits the content of a group at its top-level commas.
std::vector<Nodes> SplitArgs(const Nodes& kids);
// Removes leading and trailing blanks and comments.
Nodes Trimmed(const Nodes& n);

}  // namespace core::sql
