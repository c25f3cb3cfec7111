#include "zebra/ZplEtiqueta.h"

#include "data/Aparar.h"
#include "zebra/FonteZero.h"

namespace {
constexpr int kLarguraEtiqueta = 480; // ^PW480
constexpr int kMargemTexto = 10;      // the text line's field origin, ^FO10,170
constexpr int kAlturaTexto = 22;      // ^A0N,22,...: characters as wide as high unless narrowed
} // namespace

QString Zpl::campo(const QString& dados)
{
    if (!dados.contains(QLatin1Char('^')) && !dados.contains(QLatin1Char('~')))
        return QStringLiteral("^FD") + dados;
    QString escapado;
    escapado.reserve(dados.size() + 8);
    for (QChar c : dados) {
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
    return QByteArrayLiteral("^XA\r\n^CI28\r\n^PW480\r\n^LL240\r\n^LH0,0\r\n^FO10,20\r\n") +
           campoLogo.toUtf8() + QByteArrayLiteral("\r\n^FS\r\n");
}

void Zpl::acrescentarEtiqueta(QByteArray& saida, const QByteArray& inicio, const QString& codigoBarras,
                              const QString& referencia, const QString& cor, const QString& tamanho)
{
    saida += inicio;
    if (!Aparar(codigoBarras).isEmpty()) {
        // Automatic mode: the printer packs the digits in subset C, so 13 digits fit the label.
        saida += QByteArrayLiteral("^FO190,20\r\n^BY2,2,60\r\n^BCN,60,Y,N,N,A\r\n");
        saida += campo(codigoBarras).toUtf8();
        saida += QByteArrayLiteral("^FS\r\n");
    }
    const QString linha = Aparar(QStringLiteral("Ref: ") + referencia + QStringLiteral("   Cor: ") + cor +
                                 QStringLiteral("   Nº ") + tamanho);
    // A line longer than the label gets narrower characters, so that it prints whole: the size at its end
    // is what the clerk looks for.
    const int largura = FonteZero::larguraQueCabe(linha, kAlturaTexto, kLarguraEtiqueta - kMargemTexto);
    saida += QByteArrayLiteral("^FO10,170^A0N,22,") + QByteArray::number(largura);
    saida += campo(linha).toUtf8();
    saida += QByteArrayLiteral("^FS\r\n^XZ");
}

QString MontarZPLEtiqueta(const QString& codigoBarras, const QString& referencia, const QString& cor,
                          const QString& tamanho, const QString& campoLogo)
{
    QByteArray etiqueta;
    Zpl::acrescentarEtiqueta(etiqueta, Zpl::inicioComLogo(campoLogo), codigoBarras, referencia, cor, tamanho);
    return QString::fromUtf8(etiqueta);
}
