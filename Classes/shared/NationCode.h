#pragma once
// The text language follows the network country reported by the platform at start.

/// The nation code for a country string: NATION_KOREAN for exactly "ko", else NATION_ENGLISH.
/// A null string counts as unknown.
int NationCodeForCountry(const char* country);

#include <functional>
#include <string>

/// Sets g_NationCode from the platform's country string (the network-country callback).
void OnNetworkCountry(const char* country);

/// Hears each country OnNetworkCountry() is given (replay recording); empty: none.
void SetNetworkCountryObserver(std::function<void(const std::string& country)> observer);
