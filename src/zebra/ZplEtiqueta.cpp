/*
 * Writes the ZPL of the labels. inicioComLogo gives the bytes every label of a job starts with, up
 * to the logo. acrescentarEtiqueta appends that start again for each label, then the barcode when
 * the fields hold one, then the text line, and closes with ^XZ. MontarZPLEtiqueta runs the two for
 * a single label and returns it as text. All field data goes through campo, so command characters
 * print as written.
 */
#include "zebra/ZplEtiqueta.h"

#include "zebra/CamposZebra.h"

namespace {
QByteArray origem(QPoint p)
{
    return QByteArrayLiteral("^FO") + QByteArray::number(p.x()) + ',' + QByteArray::number(p.y());
}
} // namespace

QString Zpl::campo(const QString& dados)
{
    // Without ^FH the underscore is an ordinary character, so data free of ^ and ~ is sent
    // unchanged, underscores included.
    if (!dados.contains(QLatin1Char('^')) && !dados.contains(QLatin1Char('~')))
        return QStringLiteral("^FD") + dados;
    QString escapado;
    escapado.reserve(dados.size() + 8);
    for (QChar c : dados) {
        // Under ^FH the underscore starts an escape, so it is escaped too: "A_^B" becomes
        // "A_5F_5EB".
        if (c == QLatin1Char('_'))
            escapado += QStringLiteral("_5F");
        else if (c == QLatin1Char('^'))
            escapado += QStringLiteral("_5E");
        else if (c == QLatin1Char('~'))
            escapado += QStringLiteral("_7E");
        else
            escapado += c;
    }
    return QStringLiteral("^FH^FD") + escapado;
}

QByteArray Zpl::inicioComLogo(const QString& campoLogo)
{
    // ^CI28 makes the printer read field data as UTF-8, matching the toUtf8 conversions used for
    // every field.
    return QByteArrayLiteral("^XA\r\n^CI28\r\n^PW") + QByteArray::number(CamposZebra::kLargura) +
           QByteArrayLiteral("\r\n^LL") + QByteArray::number(CamposZebra::kAltura) +
           QByteArrayLiteral("\r\n^LH0,0\r\n") + origem(CamposZebra::kOrigemLogo) +
           QByteArrayLiteral("\r\n") + campoLogo.toUtf8() + QByteArrayLiteral("\r\n^FS\r\n");
}

void Zpl::acrescentarEtiqueta(QByteArray& saida, const QByteArray& inicio, const CamposZebra& campos)
{
    saida += inicio;
    if (campos.temCodigo()) {
        // Automatic mode: the printer packs the digits in subset C, so 13 digits fit the label.
        saida += origem(CamposZebra::kOrigemCodigo) + QByteArrayLiteral("\r\n^BY") +
                 QByteArray::number(CamposZebra::kModulo) + QByteArrayLiteral(",2,") +
                 QByteArray::number(CamposZebra::kAlturaBarras) + QByteArrayLiteral("\r\n^BCN,") +
                 QByteArray::number(CamposZebra::kAlturaBarras) + QByteArrayLiteral(",Y,N,N,A\r\n");
        saida += campo(campos.codigoBarras).toUtf8();
        saida += QByteArrayLiteral("^FS\r\n");
    }
    saida += origem(CamposZebra::kOrigemTexto) + QByteArrayLiteral("^A0N,") +
             QByteArray::number(CamposZebra::kAlturaTexto) + ',' +
             QByteArray::number(campos.larguraCaracteres);
    saida += campo(campos.linha).toUtf8();
    saida += QByteArrayLiteral("^FS\r\n^XZ");
}

QString MontarZPLEtiqueta(const QString& codigoBarras, const QString& referencia, const QString& cor,
                          const QString& tamanho, const QString& campoLogo)
{
    QByteArray etiqueta;
    // A single label builds its own start. A job can build it once and pass the same bytes for
    // every label.
    Zpl::acrescentarEtiqueta(etiqueta, Zpl::inicioComLogo(campoLogo),
                             CamposZebra::de(codigoBarras, referencia, cor, tamanho));
    return QString::fromUtf8(etiqueta);
}
