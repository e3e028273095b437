#pragma once
// libarchive converts entry names through the thread's character type, and
// in the plain C locale every non-ASCII name is lost; so while an archive is
// open the thread uses a UTF-8 one (the process locale stays untouched).
#include <locale.h>

namespace zunt {

class Utf8Thread {
 public:
  Utf8Thread();
  ~Utf8Thread();
  Utf8Thread(const Utf8Thread&) = delete;
  Utf8Thread& operator=(const Utf8Thread&) = delete;

 private:
  locale_t utf8_ = locale_t(nullptr);
  locale_t previous_ = locale_t(nullptr);
};

}  // namespace zunt
