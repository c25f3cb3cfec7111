/*
 * Moves a price between its stored value and the text of a line edit. formatar renders it as the
 * locale's currency string. interpretar reads typed text, with or without currency symbol, spaces,
 * sign, grouping and extra decimals, into tenths at scale -1. The constructor calls valor on
 * leaving the editor to rewrite a valid entry in currency form.
 */
#include "app/EditorPreco.h"

#include <QLocale>

namespace {

// NUMERIC(15,1): fourteen digits before the decimal point.
constexpr int kDigitosInteiros = 14;

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool soDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (!ehDigito(c))
            return false;
    return true;
}

// "1.234.567" with the locale's group separator: groups of three after the first.
bool parteInteira(const QString& texto, const QString& separador, QString& digitos)
{
    const QStringList grupos = separador.isEmpty() ? QStringList{texto} : texto.split(separador);
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString& g = grupos[i];
        if (!soDigitos(g) || g.isEmpty())
            return false;
        if (grupos.size() > 1 && (i == 0 ? g.size() > 3 : g.size() != 3))
            return false;
    }
    digitos = grupos.join(QString());
    return true;
}

} // namespace

EditorPreco::EditorPreco(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A valid amount is shown again in currency form when the user leaves the editor.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const auto v = valor())
            setText(formatar(*v));
    });
}

void EditorPreco::definirValor(const QVariant& preco)
{
    setText(formatar(preco));
}

std::optional<QVariant> EditorPreco::valor() const
{
    return interpretar(text());
}

QString EditorPreco::formatar(const QVariant& preco)
{
    if (!preco.isValid() || preco.isNull())
        return {};
    // Only a value whose stored type is FbNumeric is taken as it is; any other is converted to a
    // whole number at scale 0.
    FbNumeric n = preco.canConvert<FbNumeric>() && preco.typeId() == qMetaTypeId<FbNumeric>()
                      ? preco.value<FbNumeric>()
                      : FbNumeric{preco.toLongLong(), 0};
    return QLocale().toCurrencyString(n.toDouble());
}

std::optional<QVariant> EditorPreco::interpretar(const QString& texto)
{
    const QLocale local;
    QString s = texto;
    for (const QString& simbolo : {local.currencySymbol(QLocale::CurrencySymbol),
                                   local.currencySymbol(QLocale::CurrencyIsoCode), QStringLiteral("¤")})
        if (!simbolo.isEmpty())
            s.remove(simbolo);
    QString limpo;
    for (QChar c : std::as_const(s))
        if (!c.isSpace())
            limpo += c;
    if (limpo.isEmpty())
        return QVariant();

    bool negativo = false;
    if (limpo.startsWith(local.negativeSign()) || limpo.startsWith(QLatin1Char('-'))) {
        negativo = true;
        limpo.remove(0, 1);
    } else if (limpo.startsWith(local.positiveSign()) || limpo.startsWith(QLatin1Char('+'))) {
        limpo.remove(0, 1);
    }

    const QString decimal = local.decimalPoint();
    const qsizetype posDecimal = limpo.indexOf(decimal);
    QString inteiro = posDecimal < 0 ? limpo : limpo.left(posDecimal);
    const QString fracao = posDecimal < 0 ? QString() : limpo.mid(posDecimal + decimal.size());
    // A second decimal point leaves a non-digit in the fraction, and a lone decimal point leaves
    // no digits at all; both are refused.
    if (!soDigitos(fracao) || (inteiro.isEmpty() && fracao.isEmpty()))
        return std::nullopt;
    QString digitos;
    if (inteiro.isEmpty())
        digitos = QStringLiteral("0");
    else if (!parteInteira(inteiro, local.groupSeparator(), digitos))
        return std::nullopt;
    // Leading zeros go before the length check, so a zero-padded amount is not refused for its
    // length.
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    if (digitos.size() > kDigitosInteiros)
        return std::nullopt;

    // In Brazil, "R$ -1.234,56" becomes "-1.234,56", then digits "1234" and fraction "56": 12340 +
    // 5 = 12345 tenths, raised to 12346 by the 6, stored as -12346.
    qint64 decimos = digitos.toLongLong() * 10 + (fracao.isEmpty() ? 0 : fracao[0].digitValue());
    // Half away from zero: the rest of the digits is at least half a tenth when its first digit is 5 or more.
    if (fracao.size() > 1 && fracao[1].digitValue() >= 5)
        ++decimos;
    if (decimos > 999'999'999'999'999)
        return std::nullopt;
    return QVariant::fromValue(FbNumeric{negativo ? -decimos : decimos, -1});
}
