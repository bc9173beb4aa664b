/*
 * Turns the platform's country string into the text language, telling an observer of the string
 * first.
 */
#include "shared/NationCode.h"

#include <cstring>

#include "shared/Globals.h"

int NationCodeForCountry(const char* country) {
    return country != nullptr && std::strcmp(country, "ko") == 0 ? NATION_KOREAN : NATION_ENGLISH;
}

namespace {
std::function<void(const std::string&)>& CountryObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}
}  // namespace

void OnNetworkCountry(const char* country) {
    // Null reaches the observer as "", since a std::string cannot be built from a null pointer.
    // g_NationCode still holds the old language at this point.
    if (CountryObserver()) CountryObserver()(country ? country : "");
    g_NationCode = NationCodeForCountry(country);
}

void SetNetworkCountryObserver(std::function<void(const std::string& country)> observer) {
    CountryObserver() = std::move(observer);
}
