#pragma once
// The program's modules (zunt_*.so): parts that pull in a large library a
// start does not need, loaded on their first use. Looked for beside the
// program's library folder (installed), in the installed library folder,
// beside the program (a build folder), else in the build folder this program
// was built in. A module loaded stays for the run.
#include <QString>

class QLibrary;

namespace zunt {

// The module of that file name, loaded; nullptr with the places tried and
// why in `error`.
QLibrary* LoadProgramModule(const QString& fileName, QString& error);
// That function of the module, or nullptr with why in `error`.
void* ProgramModuleFunction(const QString& fileName, const char* symbol, QString& error);
// Whether this process has loaded it.
bool ProgramModuleLoaded(const QString& fileName);

// A function of a system library (by its file name, "libarchive.so.13"),
// the library loaded on first use and kept; throws ZuntError naming the
// library and why when it cannot be had.
void* LibraryFunction(const char* library, const char* symbol);

}  // namespace zunt
