#pragma once

#include <QString>

// One POST to the vendor's web service. The reply text is handed back whatever the HTTP status; only a
// failure on the way (no network, refused connection, TLS, protocol, time limit) is an error. The key
// travels only over HTTPS with the server's certificate verified; an address that is not https:// is
// refused before anything is sent. The key never appears in an error text. A reply is read up to
// kMaiorResposta bytes and within kLimiteMs in all.
struct RespostaHttp
{
    bool ok = false;
    QString texto; // the reply body, on success
    QString erro;  // on failure
    int status = 0;
};

namespace ServicoHttp {
// Longest wait of one request, connection included.
constexpr int kLimiteMs = 5000;
// Largest reply read; a larger one is abandoned as it arrives (or as soon as its length is announced),
// and the call fails as with a service that is down.
constexpr qint64 kMaiorResposta = 1024 * 1024;

// Update service: headers Content-Type, Accept, X-APP-KEY, User-Agent.
RespostaHttp PostarJSON(const QString& url, const QString& chave, const QByteArray& corpo);
// Messages service: headers Content-Type, Accept, X-App-Key; a protocol failure reads "HTTP %d: %s".
RespostaHttp PostarJSONApi(const QString& url, const QString& chave, const QByteArray& corpo);
} // namespace ServicoHttp
