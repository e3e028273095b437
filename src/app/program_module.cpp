#include "app/program_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

#include "app/errors.h"

#ifdef __SANITIZE_ADDRESS__
// Only under AddressSanitizer: its record of the thread-local blocks of
// libraries loaded at run time (GMime pulls in libmount, libblkid,
// libselinux and gpgme, which have them) goes wrong under this glibc, and
// LeakSanitizer crashes at exit reading a bogus block. Every program that
// loads a module links this file; ASAN_OPTIONS still add to it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace zunt {
namespace {

QStringList Candidates(const QString& name) {
  const QString bin = QCoreApplication::applicationDirPath();
  return {bin + QStringLiteral("/../") + QStringLiteral(ZUNT_MODULE_LIBDIR) + QStringLiteral("/zunt/") + name,
          QStringLiteral(ZUNT_MODULE_INSTALLED) + u'/' + name, bin + u'/' + name,
          QStringLiteral(ZUNT_MODULE_BUILT) + u'/' + name};
}

// Modules are loaded from any thread (a mail taken apart by an import).
QMutex& Guard() {
  static QMutex mutex;
  return mutex;
}

// Kept to the end of the process, past the static destructors: a module's
// code may still be called from them.
QHash<QString, QLibrary*>& Loaded() {
  static auto* modules = new QHash<QString, QLibrary*>;
  return *modules;
}

}  // namespace

QLibrary* LoadProgramModule(const QString& fileName, QString& error) {
  const QMutexLocker lock(&Guard());
  if (QLibrary* module = Loaded().value(fileName)) return module;
  QStringList tried;
  for (const QString& path : Candidates(fileName)) {
    if (!QFileInfo(path).isFile()) {
      tried << path;
      continue;
    }
    auto* library = new QLibrary(QFileInfo(path).absoluteFilePath());
    if (library->load()) {
      Loaded().insert(fileName, library);
      return library;
    }
    tried << path + QStringLiteral(" (") + library->errorString() + u')';
    delete library;
  }
  error = tried.join(QStringLiteral(", "));
  return nullptr;
}

void* ProgramModuleFunction(const QString& fileName, const char* symbol, QString& error) {
  QLibrary* module = LoadProgramModule(fileName, error);
  if (!module) return nullptr;
  void* function = reinterpret_cast<void*>(module->resolve(symbol));
  if (!function) error = module->errorString();
  return function;
}

void* LibraryFunction(const char* library, const char* symbol) {
  QLibrary* loaded = nullptr;
  {
    const QMutexLocker lock(&Guard());
    const QString name = QString::fromLatin1(library);
    loaded = Loaded().value(name);
    if (!loaded) {
      loaded = new QLibrary(name);
      if (!loaded->load()) {
        const QString why = loaded->errorString();
        delete loaded;
        throw ZuntError(QStringLiteral("Библиотека %1 не загружается : %2").arg(name, why));
      }
      Loaded().insert(name, loaded);
    }
  }
  void* function = reinterpret_cast<void*>(loaded->resolve(symbol));
  if (!function)
    throw ZuntError(QStringLiteral("В библиотеке %1 нет функции %2").arg(QString::fromLatin1(library),
                                                                       QString::fromLatin1(symbol)));
  return function;
}

bool ProgramModuleLoaded(const QString& fileName) {
  const QMutexLocker lock(&Guard());
  return Loaded().contains(fileName);
}

}  // namespace zunt
