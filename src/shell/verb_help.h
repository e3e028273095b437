#pragma once
// The help made from the verb table: the usage of --help and of a wrong
// command, and the verb list of the manual page (zunt --help-man, which
// the build puts into data/zunt.1.in).
#include <QString>

namespace zunt {

struct VerbRow;

// "zunt order new ИГРА РАСА ХОД [--query]".
QString VerbSynopsis(const VerbRow& row);

// The usage text shown by --help and after a wrong command.
QString UsageText();

// The verbs as entries of the manual page's list, in troff.
QString ManPageVerbs();

}  // namespace zunt
