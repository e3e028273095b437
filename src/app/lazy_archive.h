#pragma once
// libarchive's functions, the library loaded when one is first called: a
// start, which packs and unpacks nothing, never loads it and the libraries
// it pulls in (libxml2, nettle, the compressors). Include after <archive.h>
// and <archive_entry.h> and call ZUNT_ARCHIVE(archive_read_new)(...): the
// type is the header's own, the function found once per place it is used.
// Throws ZuntError when the library cannot be loaded.
#include "app/program_module.h"

#define ZUNT_ARCHIVE(name)                                                                              \
  ([] {                                                                                                 \
    static const auto function = reinterpret_cast<decltype(&::name)>(                                   \
        ::zunt::LibraryFunction(ZUNT_LIBARCHIVE, #name));                                               \
    return function;                                                                                    \
  }())
