#pragma once
// The C locale for the numbers that files and dialog fields hold, whatever locale the
// application took from the environment.

#include <locale.h>

namespace zrt {

// The C locale, made on first use; (locale_t)0 when it cannot be made.
locale_t cLocale();

// Switches this thread to the C locale for the lifetime of the guard, so that "%lg" writes and
// reads a point; the thread's previous locale comes back when the guard goes.
class ScopedCLocale {
  public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

  private:
    locale_t m_previous = static_cast<locale_t>(0);
};

}  // namespace zrt
