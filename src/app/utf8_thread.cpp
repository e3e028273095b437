/*
 * Gives the current thread a UTF-8 character type while the object lives; it must be destroyed on
 * the thread that created it.
 */
#include "app/utf8_thread.h"

#include <langinfo.h>

#include <cstring>

namespace zunt {

Utf8Thread::Utf8Thread() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
  utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (utf8_ != locale_t(nullptr)) previous_ = uselocale(utf8_);
}

Utf8Thread::~Utf8Thread() {
  if (utf8_ == locale_t(nullptr)) return;
  // Goes first, as a locale in use must not be freed.
  uselocale(previous_);
  freelocale(utf8_);
}

}  // namespace zunt
