// A decimal-comma locale for the tests of number formats. The test set-up (tests/locale.cmake)
// makes it in the build folder, so it needs no root and no locale of the system; where the system
// has one of that name, that one serves as well.
#pragma once

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testsupport {

inline constexpr const char* kDecimalComma = "de_DE.UTF-8";

// Where the set-up makes the locale: for LOCPATH, in this process or in a game it starts.
inline const char* decimalCommaFolder() {
    return TARNEL_BINARY_DIR "/locale";
}

inline std::string noDecimalComma() {
    return std::string("the locale ") + kDecimalComma + " could not be made in " +
           decimalCommaFolder() +
           " (the test set-up makes it with localedef from the Debian package locales)";
}

// The whole C library in the locale named (LC_ALL) while it lives, as the toolkit sets it from
// the player's environment; back to the locale before after.
class ScopedLocale {
  public:
    explicit ScopedLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
        setenv("LOCPATH", decimalCommaFolder(), 0);  // searched before the system's locales
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    // Made, and with the decimal comma it is wanted for.
    bool ok() const { return ok_ && std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

  private:
    std::string before_;
    bool ok_ = false;
};

}  // namespace testsupport
