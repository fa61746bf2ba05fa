/*
 * Makes one shared C locale and lends it to a thread per guard; if making it fails, guards change
 * nothing.
 */
#include "io/c_locale.h"

namespace zrt {

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

ScopedCLocale::ScopedCLocale() {
    if (const locale_t c = cLocale()) m_previous = uselocale(c);
}

ScopedCLocale::~ScopedCLocale() {
    if (m_previous) uselocale(m_previous);
}

}  // namespace zrt
