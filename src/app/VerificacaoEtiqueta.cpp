/*
 * Checks what the user typed for a label record: the per-size quantities, text lengths against the
 * ETQ table's column sizes, and the EAN. Each failed check shows its own error box and reports
 * failure, so callers only need to stop. limitesTexto reads the limits from the database
 * catalogue, keyed by upper-case column name, and cabeNaColuna compares one field against one of
 * them.
 */
#include "app/VerificacaoEtiqueta.h"

#include "app/ExibirMensagem.h"
#include "app/LocalizarEditor.h"
#include "data/Aparar.h"
#include "data/FbConnection.h"
#include "data/Tamanhos.h"
#include "labels/Ean13.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

void erro(const QString& texto)
{
    ExibirMensagem(QStringLiteral("Erro!"), texto, {QStringLiteral("OK")}, 2);
}

} // namespace

QString VerificacaoEtiqueta::aparar(const QString& texto)
{
    return Aparar(texto);
}

std::optional<int> VerificacaoEtiqueta::inteiro(const QString& textoAparado)
{
    // Only an optional sign and the digits 0 to 9: no exponent, no other scripts' digits, no hex.
    qsizetype i = 0;
    bool negativo = false;
    if (i < textoAparado.size() &&
        (textoAparado[i] == QLatin1Char('-') || textoAparado[i] == QLatin1Char('+')))
        negativo = textoAparado[i++] == QLatin1Char('-');
    // Empty text or a lone sign is rejected.
    if (i == textoAparado.size())
        return std::nullopt;
    qint64 valor = 0;
    for (; i < textoAparado.size(); ++i) {
        const QChar c = textoAparado[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
        // The running value stops just past INT32_MAX + 1, so a long digit string cannot overflow
        // qint64. 2147483648 is still let through here because it is valid once negated.
        if (valor > qint64(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (negativo)
        valor = -valor;
    // Example: "-2147483648" ends as INT32_MIN, while "2147483648" or "+2147483648" is refused
    // here.
    if (valor > INT32_MAX || valor < INT32_MIN)
        return std::nullopt;
    return int(valor);
}

std::optional<QHash<QString, int>> VerificacaoEtiqueta::quantidades(QWidget* janela)
{
    QHash<QString, int> valores;
    bool algumaPositiva = false;
    // Every size in Tamanhos must have its editor. The first missing editor or bad value stops the
    // check with a message, and nothing is returned.
    for (const TTamanho& tamanho : Tamanhos) {
        const QString nome = CatalogoTamanhos::nomeEditor(tamanho);
        auto* editor = qobject_cast<QLineEdit*>(localizarEditor(janela, nome));
        if (!editor) {
            erro(QStringLiteral("Componente não encontrado: ") + nome);
            return std::nullopt;
        }
        const QString texto = aparar(editor->text());
        // A blank field counts as zero and is written back as "0", so the screen shows the value
        // that was used.
        if (texto.isEmpty()) {
            editor->setText(QStringLiteral("0"));
            valores.insert(CatalogoTamanhos::coluna(tamanho), 0);
            continue;
        }
        const std::optional<int> valor = inteiro(texto);
        if (!valor) {
            erro(QStringLiteral("Valor inválido no campo ") + tamanho.rotulo + QStringLiteral(": ") + texto);
            return std::nullopt;
        }
        if (*valor < 0) {
            erro(QStringLiteral("Valor negativo não é permitido no campo ") + tamanho.rotulo);
            return std::nullopt;
        }
        algumaPositiva = algumaPositiva || *valor > 0;
        valores.insert(CatalogoTamanhos::coluna(tamanho), *valor);
    }
    // Example: every field blank or zero gives no positive quantity and is refused.
    if (!algumaPositiva) {
        erro(QStringLiteral("Necessário digitar pelo menos uma quantidade maior que zero."));
        return std::nullopt;
    }
    return valores;
}

QHash<QString, int> VerificacaoEtiqueta::limitesTexto(FbConnection& conexao)
{
    // CHAR (14) and VARCHAR (37) columns; character length, or bytes for databases that do not keep it.
    FbResultSet colunas = conexao.query(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'ETQ' AND F.RDB$FIELD_TYPE IN (14, 37)"));
    QHash<QString, int> limites;
    while (colunas.next())
        limites.insert(colunas.value(0).toString().trimmed().toUpper(), colunas.value(1).toInt());
    return limites;
}

bool VerificacaoEtiqueta::cabeNaColuna(const QString& legenda, const QString& texto, int limite)
{
    // The length is counted in code points, so a character outside the BMP counts once rather than
    // as two UTF-16 units. A limit of zero or less means no check.
    const auto tamanho = texto.toUcs4().size();
    if (limite <= 0 || tamanho <= limite)
        return true;
    erro(QStringLiteral("O campo %1 aceita no máximo %2 caracteres; foram digitados %3.")
             .arg(legenda)
             .arg(limite)
             .arg(tamanho));
    return false;
}

bool VerificacaoEtiqueta::eanAceito(const QString& ean)
{
    // A blank EAN leaves the barcode numbers to the generation. Anything else is printed as it stands,
    // so it is checked as typed.
    if (aparar(ean).isEmpty())
        return true;
    // The value is matched as typed, not trimmed, so surrounding spaces fail the 13-digit test.
    static const QRegularExpression trezeDigitos(QStringLiteral("^[0-9]{13}$"));
    QString problema;
    if (!trezeDigitos.match(ean).hasMatch()) {
        problema = QStringLiteral("deve ter 13 dígitos");
    } else {
        // The check digit is computed from the first 12 digits and compared with the 13th.
        const int digito = Ean13::digitoVerificador(ean.left(12));
        if (ean.back().digitValue() == digito)
            return true;
        problema = QStringLiteral("o dígito verificador deveria ser %1").arg(digito);
    }
    // Only the first button, "Salvar assim" (answer 0), accepts the EAN as typed. "Corrigir"
    // refuses it.
    return ExibirMensagem(QStringLiteral("Confirmação"),
                          QStringLiteral("EAN %1 inválido: %2").arg(ean, problema),
                          {QStringLiteral("Salvar assim"), QStringLiteral("Corrigir")}, 3) == 0;
}
