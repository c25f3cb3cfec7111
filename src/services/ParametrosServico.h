#pragma once

#include <QString>

// What every request to the vendor's service carries.
struct ParametrosServico
{
    QString urlBaseApi;      // https address without a trailing slash
    QString chaveAplicacao;  // secret: never shown or logged
    QString tipoProduto = kTipoProduto;
    QString codigoInstalacao;

    // The one-letter code of this product at the vendor's service.
    static inline const QString kTipoProduto = QStringLiteral("R");

    // {"tipo":...,"codigo":...} compact, members in this order; extra is appended before the brace.
    QByteArray corpoIdentidade(const QByteArray& extra = {}) const;
};

// The installation's identity: the 32-bit identifier of the root file system as an unsigned decimal;
// empty when the system cannot say.
QString ObterCodigoInstalacao();
