#pragma once
// The bounds of the libcurl client. WinHTTP ends a silent request by itself
// (60 s to connect, 30 s to send or receive); libcurl waits for ever unless
// told, so the Linux build sets the same bounds.
#include <chrono>

namespace tolvex {

struct DelaisHttp {
    std::chrono::seconds connexion{60};
    // A request that moved no data for this long ends.
    std::chrono::seconds silence{30};
};

DelaisHttp delais_http();
// For the tests, which cannot wait half a minute.
void definir_delais_http(DelaisHttp delais);

}  // namespace tolvex
