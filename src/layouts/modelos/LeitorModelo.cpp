/*
 * Reads a model file into a ModeloLayout and collects each problem as a message with file, line
 * and field instead of stopping at the first. ler() first refuses text that is too large, that is
 * not a JSON object or that is nested too deeply. It then walks the root with a Leitura, which
 * checks each field's presence, type and range and falls back to a default. Only when that pass
 * produces no message does conferir() judge the whole model: boxes against page, band or cell,
 * barcode size, and repeated or referenced names. The model is returned only when no message was
 * produced.
 */
#include "layouts/modelos/LeitorModelo.h"

#include "labels/LinhaImpressao.h"
#include "layouts/engine/ModuloCodigo.h"
#include "layouts/modelos/ArquivoModelo.h"
#include "layouts/modelos/LimitesModelo.h"
#include "layouts/modelos/LinhasJson.h"
#include "layouts/modelos/NomesModelo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

constexpr double kPxPorMm = 96 / 25.4;
// The resolution every model must be printable at: the thermal label printers'.
constexpr int kDpiMinimo = 203;
// The largest place in the type list, and format number, a file may write.
constexpr int kOrdemMaxima = 1000000;

// Builds the dotted path a message names: juntar("pagina", "margensMm") gives "pagina.margensMm",
// and an empty base gives the key alone.
QString juntar(const QString& base, const QString& chave)
{
    return base.isEmpty() ? chave : base + QLatin1Char('.') + chave;
}

QString descreverCaixa(const QRect& r)
{
    return QStringLiteral("(x %1, y %2, %3 × %4 px)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A number as the file may have written it: whole numbers without a decimal point, the huge ones with an
// exponent.
QString numeroLido(double d)
{
    // Uses 15 significant digits in 'g' form: 12.0 prints as 12, 0.1 as 0.1, and 1e20 as 1e+20.
    return QString::number(d, 'g', 15);
}

// One reading: the messages so far and where each field is in the text. Past LimitesModelo::kMensagens
// messages, the others are only counted.
class Leitura
{
public:
    // Holds references only, so the file name and the line map must outlive the Leitura, as they
    // do inside ler().
    Leitura(const QString& arquivo, const LinhasJson& linhas) : m_arquivo(arquivo), m_linhas(linhas) {}

    QStringList erros;
    int excedentes = 0;

    // The message's line comes from the field's dotted path, looked up in LinhasJson.
    void erro(const QString& campo, const QString& texto)
    {
        if (erros.size() >= LimitesModelo::kMensagens)
            ++excedentes;
        else
            erros << LeitorModelo::mensagem(m_arquivo, m_linhas.linha(campo), campo, texto);
    }

    // Every message, the ones only counted in a last line.
    QStringList mensagens() const
    {
        QStringList todas = erros;
        if (excedentes > 0)
            todas << LeitorModelo::mensagemExcedentes(m_arquivo, excedentes);
        return todas;
    }

    // Unknown fields and missing ones; false when one it needs is missing.
    bool campos(const QJsonObject& o, const QString& base, const QStringList& obrigatorios,
                const QStringList& opcionais)
    {
        // Each field not in either list is reported as unknown, and reading goes on; then each
        // missing required field is reported.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!obrigatorios.contains(it.key()) && !opcionais.contains(it.key()))
                erro(juntar(base, it.key()), QStringLiteral("campo desconhecido."));
        bool completos = true;
        for (const QString& c : obrigatorios)
            if (!o.contains(c)) {
                erro(juntar(base, c), QStringLiteral("campo obrigatório ausente."));
                completos = false;
            }
        return completos;
    }

    QString texto(const QJsonObject& o, const QString& base, const QString& chave, const QString& padrao = {})
    {
        const QJsonValue v = o.value(chave);
        // An absent field returns padrao silently, because campos() decides whether it was needed;
        // a field of the wrong type is reported and also gives padrao.
        if (v.isUndefined())
            return padrao;
        if (!v.isString()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser um texto."));
            return padrao;
        }
        return v.toString();
    }

    double numero(const QJsonObject& o, const QString& base, const QString& chave, double padrao = 0)
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return padrao;
        if (!v.isDouble()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser um número."));
            return padrao;
        }
        return v.toDouble();
    }

    int inteiro(const QJsonObject& o, const QString& base, const QString& chave, int padrao, int minimo,
                int maximo)
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return padrao;
        const double d = v.toDouble(-1e300);
        if (!v.isDouble() || d != std::floor(d) || d < minimo) {
            erro(juntar(base, chave), minimo > 0
                                          ? QStringLiteral("deveria ser um número inteiro maior que zero.")
                                          : QStringLiteral("deveria ser um número inteiro, zero ou mais."));
            return padrao;
        }
        if (d > maximo) {
            acimaDoMaximo(juntar(base, chave), d, QString::number(maximo));
            return padrao;
        }
        // The conversion cannot overflow: d is a whole number between minimo and maximo, and both
        // are ints.
        return int(d);
    }

    void acimaDoMaximo(const QString& campo, double valor, const QString& maximo)
    {
        erro(campo, QStringLiteral("o valor %1 passa do máximo de %2.").arg(numeroLido(valor), maximo));
    }

    bool logico(const QJsonObject& o, const QString& base, const QString& chave, bool padrao)
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return padrao;
        if (!v.isBool()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser true ou false."));
            return padrao;
        }
        return v.toBool();
    }

    // Empty when absent (a missing field is reported by campos()) or not an object.
    std::optional<QJsonObject> objeto(const QJsonObject& o, const QString& base, const QString& chave)
    {
        // Absent gives no object and no message; whether the field was required is reported by
        // campos().
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isObject()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser um objeto ({ … })."));
            return std::nullopt;
        }
        return v.toObject();
    }

    // Empty when absent, not a list, or longer than maximo (with a message then: its items are not read).
    QJsonArray lista(const QJsonObject& o, const QString& base, const QString& chave, int maximo)
    {
        const QJsonValue v = o.value(chave);
        // A value of the wrong type is reported, and toArray() of it gives an empty list, so
        // nothing of it is read; an absent list is also empty and gets no message here.
        if (!v.isUndefined() && !v.isArray())
            erro(juntar(base, chave), QStringLiteral("deveria ser uma lista ([ … ])."));
        const QJsonArray a = v.toArray();
        // An over-long list is dropped whole: none of its items is read or checked, so the only
        // message is the count.
        if (a.size() > maximo) {
            erro(juntar(base, chave),
                 QStringLiteral("a lista tem %1 itens; o máximo é %2.").arg(a.size()).arg(maximo));
            return {};
        }
        return a;
    }

    // One of the words of a table; padrao when absent or unknown (with a message then).
    template <typename E>
    E palavra(const QJsonObject& o, const QString& base, const QString& chave,
              const QVector<std::pair<QString, E>>& tabela, E padrao)
    {
        const QString valor = texto(o, base, chave);
        // An absent word gives padrao with no message; a non-text value was already reported by
        // texto().
        if (valor.isNull())
            return padrao;
        QStringList aceitos;
        // Matching is exact and case-sensitive; the accepted words are listed in table order for
        // the message.
        for (const auto& [nome, e] : tabela) {
            if (nome == valor)
                return e;
            aceitos << nome;
        }
        erro(juntar(base, chave), QStringLiteral("valor \"%1\" desconhecido (aceitos: %2).")
                                      .arg(valor, aceitos.join(QStringLiteral(", "))));
        return padrao;
    }

    QRect caixa(const QJsonObject& o, const QString& base, const QString& chave)
    {
        const QString c = juntar(base, chave);
        const std::optional<QJsonObject> caixa = objeto(o, base, chave);
        const QStringList campos = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("largura"),
                                    QStringLiteral("altura")};
        // When the box is absent, is not an object or lacks any of its four fields, the result is
        // an empty QRect; conferir skips empty boxes, so no geometry message is added to the first
        // one.
        if (!caixa || !this->campos(*caixa, c, campos, {}))
            return {};
        const QJsonObject& r = *caixa;
        using LimitesModelo::kPixels;
        // Each bad coordinate falls back on its own: 0 for x and y, 1 for largura and altura, so
        // the other fields of the box are still checked.
        return QRect(inteiro(r, c, QStringLiteral("x"), 0, 0, kPixels),
                     inteiro(r, c, QStringLiteral("y"), 0, 0, kPixels),
                     inteiro(r, c, QStringLiteral("largura"), 1, 1, kPixels),
                     inteiro(r, c, QStringLiteral("altura"), 1, 1, kPixels));
    }

    std::optional<QColor> cor(const QJsonObject& o, const QString& base, const QString& chave)
    {
        const QString valor = texto(o, base, chave);
        if (valor.isNull())
            return std::nullopt;
        // Only "#" and six hex digits are accepted; short forms and colour names are refused even
        // though QColor would parse them.
        static const QRegularExpression rgb(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        if (!rgb.match(valor).hasMatch()) {
            erro(juntar(base, chave), QStringLiteral("cor \"%1\" inválida (use #rrggbb).").arg(valor));
            return std::nullopt;
        }
        return QColor(valor);
    }

    void coluna(const QString& campo, const QString& nome)
    {
        // The name is upper-cased before the lookup, and the message lists every accepted column.
        if (!LinhaImpressao::colunas().contains(nome.toUpper()))
            erro(campo, QStringLiteral("coluna \"%1\" desconhecida (aceitas: %2).")
                            .arg(nome, LinhaImpressao::colunas().join(QStringLiteral(", "))));
    }

private:
    const QString& m_arquivo;
    const LinhasJson& m_linhas;
};

// The margins, each from zero up to the page, the two of a side no wider than the page together.
void conferirMargens(Leitura& l, const QString& cm, const QMarginsF& m, const QSizeF& pagina)
{
    const QString nomes[4] = {QStringLiteral("esquerda"), QStringLiteral("superior"),
                              QStringLiteral("direita"), QStringLiteral("inferior")};
    const double valores[4] = {m.left(), m.top(), m.right(), m.bottom()};
    bool positivas = true;
    // Each negative margin gets its own message under its own field.
    for (int i = 0; i < 4; ++i)
        if (valores[i] < 0) {
            l.erro(juntar(cm, nomes[i]),
                   QStringLiteral("a margem não pode ser negativa (%1 mm).").arg(numeroLido(valores[i])));
            positivas = false;
        }
    // The sums need non-negative margins and a known page; with an unknown page (an empty size),
    // only the sign is checked.
    if (!positivas || pagina.isEmpty())
        return;
    // Example: on a page 100 mm wide, margins of 60 and 50 mm add to 110, and the message goes
    // under margensMm.esquerda.
    if (m.left() + m.right() > pagina.width())
        l.erro(
            juntar(cm, nomes[0]),
            QStringLiteral("as margens esquerda e direita (%1 + %2 mm) passam da largura da página (%3 mm).")
                .arg(numeroLido(m.left()), numeroLido(m.right()), numeroLido(pagina.width())));
    if (m.top() + m.bottom() > pagina.height())
        l.erro(
            juntar(cm, nomes[1]),
            QStringLiteral("as margens superior e inferior (%1 + %2 mm) passam da altura da página (%3 mm).")
                .arg(numeroLido(m.top()), numeroLido(m.bottom()), numeroLido(pagina.height())));
}

void lerPagina(Leitura& l, const QJsonObject& raiz, DefinicaoLayout& d)
{
    const QString c = QStringLiteral("pagina");
    const std::optional<QJsonObject> objeto = l.objeto(raiz, {}, c);
    if (!objeto)
        return;
    const QJsonObject& p = *objeto;
    // The presence of folha selects the form. With it, only margensMm may come along, and carta is
    // its only word; without it, larguraMm and alturaMm are required.
    const bool folha = p.contains(QStringLiteral("folha"));
    bool medida = folha; // the page's size is known, for its margins
    if (folha) {
        l.campos(p, c, {QStringLiteral("folha")}, {QStringLiteral("margensMm")});
        // The default is true, so an unknown word is reported and the page is still taken as
        // carta.
        d.cartaUS = l.palavra<bool>(p, c, QStringLiteral("folha"), {{QStringLiteral("carta"), true}}, true);
    } else {
        l.campos(p, c, {QStringLiteral("larguraMm"), QStringLiteral("alturaMm")},
                 {QStringLiteral("margensMm")});
        d.paginaMm =
            QSizeF(l.numero(p, c, QStringLiteral("larguraMm")), l.numero(p, c, QStringLiteral("alturaMm")));
        // The size counts as known only when both fields are numbers; otherwise l.numero gave 0
        // for the missing or wrong side.
        medida =
            p.value(QStringLiteral("larguraMm")).isDouble() && p.value(QStringLiteral("alturaMm")).isDouble();
        // A zero or negative side is reported once, under larguraMm, and the page is treated as
        // unknown for the margin sums.
        if (medida && (d.paginaMm.width() <= 0 || d.paginaMm.height() <= 0)) {
            l.erro(juntar(c, QStringLiteral("larguraMm")),
                   QStringLiteral("a página precisa de largura e altura."));
            medida = false;
        }
        const std::pair<QString, double> lados[2] = {{QStringLiteral("larguraMm"), d.paginaMm.width()},
                                                     {QStringLiteral("alturaMm"), d.paginaMm.height()}};
        for (const auto& [campo, mm] : lados)
            if (mm > LimitesModelo::kPaginaMm) {
                l.acimaDoMaximo(juntar(c, campo), mm, QStringLiteral("%1 mm").arg(LimitesModelo::kPaginaMm));
                medida = false;
            }
    }
    const QString cm = juntar(c, QStringLiteral("margensMm"));
    // An absent margensMm reads as an empty object: every margin is 0 and campos reports nothing.
    const QJsonObject m = l.objeto(p, c, QStringLiteral("margensMm")).value_or(QJsonObject());
    l.campos(m, cm, {},
             {QStringLiteral("esquerda"), QStringLiteral("superior"), QStringLiteral("direita"),
              QStringLiteral("inferior")});
    d.margensMm =
        QMarginsF(l.numero(m, cm, QStringLiteral("esquerda")), l.numero(m, cm, QStringLiteral("superior")),
                  l.numero(m, cm, QStringLiteral("direita")), l.numero(m, cm, QStringLiteral("inferior")));
    // 215.9 × 279.4 mm is 8.5 × 11 in; an empty size makes conferirMargens skip the sums.
    conferirMargens(l, cm, d.margensMm, d.cartaUS ? QSizeF(215.9, 279.4) : (medida ? d.paginaMm : QSizeF()));
}

std::optional<Grade> lerGrade(Leitura& l, const QJsonObject& raiz)
{
    // grade is optional: when absent, the layout has no grid and nothing is reported.
    if (!raiz.contains(QStringLiteral("grade")))
        return std::nullopt;
    const QString c = QStringLiteral("grade");
    const std::optional<QJsonObject> objeto = l.objeto(raiz, {}, c);
    if (!objeto)
        return std::nullopt;
    const QJsonObject& o = *objeto;
    l.campos(o, c,
             {QStringLiteral("colunas"), QStringLiteral("larguraCelula"), QStringLiteral("linhas"),
              QStringLiteral("alturaLinha")},
             {QStringLiteral("intervalo"), QStringLiteral("ordem")});
    using LimitesModelo::kCelulas;
    using LimitesModelo::kPixels;
    Grade g;
    // Bad values fall back to 1 (0 for intervalo), so conferir still gets a grid it can measure.
    g.colunas = l.inteiro(o, c, QStringLiteral("colunas"), 1, 1, kCelulas);
    g.larguraCelula = l.inteiro(o, c, QStringLiteral("larguraCelula"), 1, 1, kPixels);
    g.intervalo = l.inteiro(o, c, QStringLiteral("intervalo"), 0, 0, kPixels);
    g.linhas = l.inteiro(o, c, QStringLiteral("linhas"), 1, 1, kCelulas);
    g.alturaLinha = l.inteiro(o, c, QStringLiteral("alturaLinha"), 1, 1, kPixels);
    g.porColuna = l.palavra<bool>(o, c, QStringLiteral("ordem"),
                                  {{NomesModelo::kPorLinha, false}, {NomesModelo::kPorColuna, true}}, false);
    return g;
}

Elemento lerElemento(Leitura& l, const QJsonObject& o, const QString& c)
{
    Elemento e;
    // sempre holds the fields required by every kind, gerais the optional ones of every kind, and
    // deTexto the optional ones of text kinds; each case below puts together its own allowed set.
    const QStringList sempre = {QStringLiteral("nome"), QStringLiteral("tipo"), QStringLiteral("caixa")};
    const QStringList gerais = {QStringLiteral("naPagina"), QStringLiteral("visivel"),
                                QStringLiteral("corFundo"), QStringLiteral("foraDaCelula")};
    const QStringList deTexto = {QStringLiteral("alinhamento"), QStringLiteral("textoLongo"),
                                 QStringLiteral("centroVertical"), QStringLiteral("corTexto")};
    e.nome = l.texto(o, c, QStringLiteral("nome"));
    // An unknown type is reported and then read with TextoFixo's field rules.
    e.tipo = l.palavra(o, c, QStringLiteral("tipo"), NomesModelo::tiposElemento(), TipoElemento::TextoFixo);
    bool fonte = true;
    switch (e.tipo) {
    case TipoElemento::TextoDados:
        l.campos(o, c, sempre + QStringList{QStringLiteral("coluna"), QStringLiteral("fonte")},
                 gerais + deTexto);
        e.conteudo = l.texto(o, c, QStringLiteral("coluna"));
        // The column is checked only when the field is present; a missing one was already reported
        // by campos().
        if (o.contains(QStringLiteral("coluna")))
            l.coluna(juntar(c, QStringLiteral("coluna")), e.conteudo);
        break;
    case TipoElemento::TextoFixo:
        l.campos(o, c, sempre + QStringList{QStringLiteral("texto"), QStringLiteral("fonte")},
                 gerais + deTexto);
        e.conteudo = l.texto(o, c, QStringLiteral("texto"));
        break;
    case TipoElemento::Data:
        l.campos(o, c, sempre + QStringList{QStringLiteral("fonte")}, gerais + deTexto);
        break;
    case TipoElemento::TextoGirado: {
        l.campos(o, c, sempre + QStringList{QStringLiteral("fonte")},
                 gerais + deTexto + QStringList{QStringLiteral("texto"), QStringLiteral("modelo")});
        e.conteudo = l.texto(o, c, QStringLiteral("texto"));
        e.modeloTexto = l.texto(o, c, QStringLiteral("modelo"));
        // Each {NAME} placeholder in modelo is checked as a column name: "Lote {LOTE}" checks
        // LOTE. A "{" with no closing "}" is not a placeholder.
        static const QRegularExpression marcador(QStringLiteral("\\{([^}]*)\\}"));
        for (auto it = marcador.globalMatch(e.modeloTexto); it.hasNext();)
            l.coluna(juntar(c, QStringLiteral("modelo")), it.next().captured(1));
        break;
    }
    case TipoElemento::CodigoBarras:
        // Barcodes take no textoLongo or centroVertical, and mostrarDigitos is allowed only here.
        l.campos(o, c,
                 sempre + QStringList{QStringLiteral("coluna"), QStringLiteral("simbologia"),
                                      QStringLiteral("fonte")},
                 gerais + QStringList{QStringLiteral("alinhamento"), QStringLiteral("mostrarDigitos"),
                                      QStringLiteral("corTexto")});
        e.conteudo = l.texto(o, c, QStringLiteral("coluna"));
        if (o.contains(QStringLiteral("coluna")))
            l.coluna(juntar(c, QStringLiteral("coluna")), e.conteudo);
        e.simbologia =
            l.palavra(o, c, QStringLiteral("simbologia"), NomesModelo::simbologias(), Simbologia::Code128A);
        e.mostrarTexto = l.logico(o, c, QStringLiteral("mostrarDigitos"), true);
        break;
    case TipoElemento::Imagem:
        l.campos(o, c, sempre, gerais + QStringList{QStringLiteral("origem")});
        e.origemImagem =
            l.palavra(o, c, QStringLiteral("origem"), NomesModelo::origensImagem(), OrigemImagem::Despacho);
        // Images have no font, so fonte is not read and would have been reported as unknown by
        // campos().
        fonte = false;
        break;
    }
    e.caixa = l.caixa(o, c, QStringLiteral("caixa"));
    // Read only for kinds that have a font; a bad familia or px keeps the Elemento's own default.
    if (const std::optional<QJsonObject> objetoFonte =
            fonte ? l.objeto(o, c, QStringLiteral("fonte")) : std::nullopt) {
        const QString cf = juntar(c, QStringLiteral("fonte"));
        const QJsonObject& f = *objetoFonte;
        l.campos(f, cf, {QStringLiteral("familia"), QStringLiteral("px")}, {QStringLiteral("negrito")});
        e.fonte.familia = l.texto(f, cf, QStringLiteral("familia"), e.fonte.familia);
        e.fonte.px = l.inteiro(f, cf, QStringLiteral("px"), e.fonte.px, 1, LimitesModelo::kFontePx);
        e.fonte.negrito = l.logico(f, cf, QStringLiteral("negrito"), false);
    }
    // These fields are read for every kind. Where a kind does not allow one, campos() has already
    // reported it, and the value read is not written back by EscritorModelo.
    e.alinhamento =
        l.palavra(o, c, QStringLiteral("alinhamento"), NomesModelo::alinhamentos(), Alinhamento::Esquerda);
    e.autoSize = l.palavra<bool>(o, c, QStringLiteral("textoLongo"),
                                 {{NomesModelo::kCorta, false}, {NomesModelo::kEstende, true}}, false);
    e.centroVertical = l.logico(o, c, QStringLiteral("centroVertical"), false);
    e.corTexto = l.cor(o, c, QStringLiteral("corTexto")).value_or(QColor(Qt::black));
    e.corFundo = l.cor(o, c, QStringLiteral("corFundo"));
    e.naPagina = l.logico(o, c, QStringLiteral("naPagina"), false);
    e.visivel = l.logico(o, c, QStringLiteral("visivel"), true);
    e.foraDaCelula = l.logico(o, c, QStringLiteral("foraDaCelula"), false);
    return e;
}

TipoModelo lerTipo(Leitura& l, const QJsonObject& o, const QString& c)
{
    TipoModelo t;
    l.campos(o, c, {QStringLiteral("nome")},
             {QStringLiteral("ordem"), QStringLiteral("ean13"), QStringLiteral("codigoBarras"),
              QStringLiteral("imagens")});
    t.nome = l.texto(o, c, QStringLiteral("nome"));
    // A name made only of spaces is refused; a missing name is left to campos().
    if (o.contains(QStringLiteral("nome")) && t.nome.trimmed().isEmpty())
        l.erro(juntar(c, QStringLiteral("nome")), QStringLiteral("o nome não pode ficar vazio."));
    // -1 when absent, the value the writer leaves out.
    t.ordem = l.inteiro(o, c, QStringLiteral("ordem"), -1, 0, kOrdemMaxima);
    t.codigoBarras = l.logico(o, c, QStringLiteral("ean13"), false);
    if (const std::optional<QJsonObject> objetoCodigo = l.objeto(o, c, QStringLiteral("codigoBarras"))) {
        const QString cc = juntar(c, QStringLiteral("codigoBarras"));
        const QJsonObject& cb = *objetoCodigo;
        l.campos(cb, cc, {QStringLiteral("acao")}, {QStringLiteral("elemento")});
        t.acaoCodigo = l.palavra(cb, cc, QStringLiteral("acao"), NomesModelo::acoesCodigo(),
                                 TiposEtiqueta::AcaoCodigo::Nenhuma);
        t.elementoCodigo = l.texto(cb, cc, QStringLiteral("elemento"));
        // Mostrar and Ocultar need an element to act on; whether that element exists and is a
        // barcode is judged later in conferir().
        const bool precisa = t.acaoCodigo == TiposEtiqueta::AcaoCodigo::Mostrar ||
                             t.acaoCodigo == TiposEtiqueta::AcaoCodigo::Ocultar;
        if (precisa && !cb.contains(QStringLiteral("elemento")))
            l.erro(juntar(cc, QStringLiteral("elemento")), QStringLiteral("campo obrigatório ausente."));
    }
    const QString ci = juntar(c, QStringLiteral("imagens"));
    const QJsonArray imagens = l.lista(o, c, QStringLiteral("imagens"), LimitesModelo::kImagens);
    for (int i = 0; i < imagens.size(); ++i) {
        const QString cii = ci + QStringLiteral("[%1]").arg(i);
        if (!imagens[i].isObject()) {
            l.erro(cii, QStringLiteral("deveria ser um objeto ({ … })."));
            continue;
        }
        const QJsonObject img = imagens[i].toObject();
        l.campos(img, cii, {QStringLiteral("regra"), QStringLiteral("elemento")}, {});
        // An unknown regra is reported and read as Q.
        t.imagens.append({l.palavra(img, cii, QStringLiteral("regra"), NomesModelo::regrasImagem(),
                                    TiposEtiqueta::RegraImagem::Q),
                          l.texto(img, cii, QStringLiteral("elemento"))});
    }
    return t;
}

// What can only be judged with the whole model read: boxes against their band, cell or page, barcodes
// against the printer's dots, and the names the types refer to.
void conferir(Leitura& l, const ModeloLayout& m, LeitorModelo::Conferencia conferencia)
{
    const DefinicaoLayout& d = m.definicao;
    // Letter paper uses its fixed size; any other page uses paginaMm, which an unreadable page
    // leaves empty, skipping the page checks below.
    const QSizeF mm = d.cartaUS ? QSizeF(215.9, 279.4) : d.paginaMm;
    // Every pixel the page touches: a band may end in the page's last, partial pixel.
    const QRect pagina(0, 0, int(std::ceil(mm.width() * kPxPorMm - 1e-6)),
                       int(std::ceil(mm.height() * kPxPorMm - 1e-6)));
    const auto tamanho = [](const QRect& r) {
        return QStringLiteral("%1 × %2 px").arg(r.width()).arg(r.height());
    };
    // The band is checked only when both the band and the page have a size.
    if (!d.banda.isEmpty() && !pagina.isEmpty() && !pagina.contains(d.banda))
        l.erro(
            QStringLiteral("banda"),
            QStringLiteral("a banda %1 sai da página (%2).").arg(descreverCaixa(d.banda), tamanho(pagina)));
    if (d.grade && !pagina.isEmpty()) {
        // The cells from the band's corner, side by side with their gap between them, row under row, in 64
        // bits. They may reach one pixel past the page's last: a label's millimetres rounded to pixels (the
        // program's two-column 100 mm roll has its second cell end there).
        const Grade& g = *d.grade;
        // Example: band at x 4, 2 columns of 185 px and a 4 px gap give 4 + 370 + 4 = 378. That
        // fits a 378 px page, and with the one-pixel tolerance 379 would fit too.
        const qint64 direita =
            d.banda.x() + qint64(g.colunas) * g.larguraCelula + qint64(g.colunas - 1) * g.intervalo;
        const qint64 baixo = d.banda.y() + qint64(g.linhas) * g.alturaLinha;
        if (direita > pagina.width() + 1 || baixo > pagina.height() + 1)
            l.erro(
                QStringLiteral("grade"),
                QStringLiteral("as células da grade, %1 × %2 de %3 × %4 px com %5 px entre as colunas, vão "
                               "da banda até x %6, y %7 e saem da página (%8).")
                    .arg(g.colunas)
                    .arg(g.linhas)
                    .arg(g.larguraCelula)
                    .arg(g.alturaLinha)
                    .arg(g.intervalo)
                    .arg(direita)
                    .arg(baixo)
                    .arg(tamanho(pagina)));
    }
    // An element is drawn clipped to its band or cell: a box may reach past it (the tables' texts do, some
    // even past the page's edge), but some of it must fall inside.
    const QRect celula = d.grade ? QRect(0, 0, d.grade->larguraCelula, d.grade->alturaLinha)
                                 : QRect(QPoint(0, 0), d.banda.size());
    // Names the area in the message, so it says "célula" when there is a grid and "banda"
    // otherwise.
    const QString nomeCelula = d.grade ? QStringLiteral("célula") : QStringLiteral("banda");
    QSet<QString> nomes;
    for (int i = 0; i < d.elementos.size(); ++i) {
        const Elemento& e = d.elementos[i];
        const QString c = QStringLiteral("elementos[%1]").arg(i);
        // Names are compared upper-cased, so "Preco" and "PRECO" clash; the message goes on the
        // later element.
        if (nomes.contains(e.nome.toUpper()))
            l.erro(c + QStringLiteral(".nome"),
                   QStringLiteral("outro elemento já tem o nome \"%1\".").arg(e.nome));
        nomes.insert(e.nome.toUpper());
        // An empty box, left by a bad caixa, or an unknown page skips the geometry checks for this
        // element.
        if (e.caixa.isEmpty() || pagina.isEmpty())
            continue;
        const QString cc = c + QStringLiteral(".caixa");
        // naPagina boxes are in page coordinates and must fit whole. foraDaCelula boxes are offset
        // by the band's corner and must fit the page. Any other box needs only to overlap its
        // cell: in a 189 × 100 cell, a box at x 200 is refused.
        if (e.naPagina) {
            if (!pagina.contains(e.caixa))
                l.erro(cc, QStringLiteral("a caixa %1 sai da página (%2).")
                               .arg(descreverCaixa(e.caixa), tamanho(pagina)));
        } else if (e.foraDaCelula) {
            if (!pagina.contains(e.caixa.translated(d.banda.topLeft())))
                l.erro(cc, QStringLiteral("a caixa %1 sai da página (%2).")
                               .arg(descreverCaixa(e.caixa), tamanho(pagina)));
        } else if (!celula.intersects(e.caixa)) {
            l.erro(cc, QStringLiteral("a caixa %1 fica fora da %2 (%3): nada dela seria impresso.")
                           .arg(descreverCaixa(e.caixa), nomeCelula, tamanho(celula)));
        }
        // Only the complete check asks ModuloCodigo for the module size at kDpiMinimo with an
        // empty text; 0 dots per module means the box is too small.
        if (e.tipo == TipoElemento::CodigoBarras && conferencia == LeitorModelo::Conferencia::Completa &&
            ModuloCodigo::de(e, QString(), kDpiMinimo).pontos == 0)
            l.erro(c + QStringLiteral(".caixa"),
                   QStringLiteral("a caixa do código de barras %1 é pequena demais para o símbolo a %2 dpi "
                                  "(não cabe um ponto por módulo).")
                       .arg(descreverCaixa(e.caixa))
                       .arg(kDpiMinimo));
    }
    // Finds the first element with the name, ignoring case, the same way the duplicate check
    // compares names.
    const auto procurar = [&d](const QString& nome) -> const Elemento* {
        for (const Elemento& e : d.elementos)
            if (e.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    QSet<QString> tipos;
    for (int i = 0; i < m.tipos.size(); ++i) {
        const TipoModelo& t = m.tipos[i];
        const QString c = QStringLiteral("tipos[%1]").arg(i);
        // Type names are compared trimmed, so "A" and " A " count as the same type.
        if (tipos.contains(t.nome.trimmed()))
            l.erro(c + QStringLiteral(".nome"),
                   QStringLiteral("o tipo \"%1\" aparece duas vezes.").arg(t.nome.trimmed()));
        tipos.insert(t.nome.trimmed());
        if (!t.elementoCodigo.isEmpty()) {
            const Elemento* e = procurar(t.elementoCodigo);
            if (!e || e->tipo != TipoElemento::CodigoBarras)
                l.erro(c + QStringLiteral(".codigoBarras.elemento"),
                       QStringLiteral("não há elemento de código de barras chamado \"%1\".")
                           .arg(t.elementoCodigo));
        }
        for (int j = 0; j < t.imagens.size(); ++j) {
            const Elemento* e = procurar(t.imagens[j].elemento);
            if (!e || e->tipo != TipoElemento::Imagem)
                l.erro(
                    c + QStringLiteral(".imagens[%1].elemento").arg(j),
                    QStringLiteral("não há elemento de imagem chamado \"%1\".").arg(t.imagens[j].elemento));
        }
    }
}

QString motivoJson(QJsonParseError::ParseError e)
{
    // Puts Qt's JSON parse error codes in the user's words; any code not listed gets the generic
    // syntax message.
    switch (e) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("objeto não terminado: falta \",\" entre dois campos ou o } final");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("falta \":\" depois do nome do campo");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("lista sem o ] final");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("falta \",\" entre dois valores");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("valor inválido");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("o texto termina no meio de um número");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("número inválido");
    case QJsonParseError::IllegalEscapeSequence:
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("texto com caractere inválido");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("texto sem as aspas finais");
    case QJsonParseError::MissingObject:
        return QStringLiteral("o arquivo deveria começar com {");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("aninhamento profundo demais");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("arquivo grande demais");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("há texto depois do fim do modelo");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("erro de sintaxe");
}

} // namespace

QString LeitorModelo::mensagem(const QString& arquivo, int linha, const QString& campo, const QString& texto)
{
    QString m = arquivo;
    // Example: mensagem("a.json", 3, "tipos[0].nome", "x") gives "a.json, linha 3, campo
    // tipos[0].nome: x". A line of 0 or an empty field leaves that part out.
    if (linha > 0)
        m += QStringLiteral(", linha %1").arg(linha);
    if (!campo.isEmpty())
        m += QStringLiteral(", campo %1").arg(campo);
    return m + QStringLiteral(": ") + texto;
}

QString LeitorModelo::mensagemExcedentes(const QString& arquivo, int quantos)
{
    // Singular for one problem and plural otherwise; the message has no line and no field.
    return mensagem(arquivo, 0, {},
                    quantos == 1 ? QStringLiteral("… e mais 1 problema.")
                                 : QStringLiteral("… e mais %1 problemas.").arg(quantos));
}

QStringList LeitorModelo::limitar(const QStringList& mensagens, const QString& arquivo)
{
    if (mensagens.size() <= LimitesModelo::kMensagens)
        return mensagens;
    // Example: with kMensagens at N and N + 3 messages, the first N are kept, followed by "… e
    // mais 3 problemas.".
    return mensagens.first(LimitesModelo::kMensagens)
           << mensagemExcedentes(arquivo, int(mensagens.size()) - LimitesModelo::kMensagens);
}

LeitorModelo::Resultado LeitorModelo::lerArquivo(const QString& caminho, Conferencia conferencia)
{
    // A file that cannot be read gets a single message naming only its path.
    const ArquivoModelo::Lido lido = ArquivoModelo::ler(caminho);
    if (!lido.ok()) {
        Resultado r;
        r.erros << mensagem(caminho, 0, {}, lido.erro);
        return r;
    }
    return ler(lido.texto, caminho, conferencia);
}

LeitorModelo::Resultado LeitorModelo::ler(const QByteArray& texto, const QString& arquivo,
                                          Conferencia conferencia)
{
    Resultado r;
    // Checked before parsing, so text that is too large is never handed to the JSON parser.
    if (texto.size() > LimitesModelo::kBytes) {
        r.erros << mensagem(arquivo, 0, {},
                            QStringLiteral("o texto tem %1 bytes; um modelo tem no máximo %2 bytes (1 MB).")
                                .arg(texto.size())
                                .arg(LimitesModelo::kBytes));
        return r;
    }
    QJsonParseError erroJson;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &erroJson);
    if (erroJson.error != QJsonParseError::NoError || !doc.isObject()) {
        const bool sintaxe = erroJson.error != QJsonParseError::NoError;
        r.erros << mensagem(
            arquivo, sintaxe ? LinhasJson::linhaDoDeslocamento(texto, erroJson.offset) : 1, {},
            QStringLiteral("o texto não é um modelo em JSON (%1).")
                .arg(sintaxe ? motivoJson(erroJson.error) : motivoJson(QJsonParseError::MissingObject)));
        return r;
    }
    // alemDoAninhamento gives the offset of the first place deeper than kAninhamento, or a
    // negative value when there is none.
    if (const qsizetype fundo = LimitesModelo::alemDoAninhamento(texto); fundo >= 0) {
        r.erros << mensagem(arquivo, LinhasJson::linhaDoDeslocamento(texto, fundo), {},
                            QStringLiteral("há objetos e listas mais de %1 níveis um dentro do outro.")
                                .arg(LimitesModelo::kAninhamento));
        return r;
    }
    // The line map is kept in the result so that linhaDoTipo can place later messages, and it must
    // be set before Leitura takes a reference to it.
    r.linhas = LinhasJson(texto);
    Leitura l(arquivo, r.linhas);
    const QJsonObject raiz = doc.object();
    l.campos(raiz, {},
             {QStringLiteral("formato"), QStringLiteral("tipos"), QStringLiteral("pagina"),
              QStringLiteral("banda"), QStringLiteral("elementos")},
             {QStringLiteral("classe"), QStringLiteral("relatorio"), QStringLiteral("grade"),
              QStringLiteral("previewPadrao")});
    // When the field is absent, the current format is assumed, but campos() has already reported
    // it as missing.
    const int formato =
        l.inteiro(raiz, {}, QStringLiteral("formato"), ModeloLayout::kFormato, 1, kOrdemMaxima);
    // A newer format stops the reading here with only the messages so far, because its other
    // fields may follow rules this reader does not know.
    if (formato > ModeloLayout::kFormato) {
        l.erro(QStringLiteral("formato"),
               QStringLiteral("formato %1 não suportado (este programa lê até o formato %2).")
                   .arg(formato)
                   .arg(ModeloLayout::kFormato));
        r.erros = l.mensagens();
        return r;
    }

    ModeloLayout m;
    DefinicaoLayout& d = m.definicao;
    d.classe = l.texto(raiz, {}, QStringLiteral("classe"));
    d.relatorio = l.texto(raiz, {}, QStringLiteral("relatorio"));
    d.previewPadrao = l.logico(raiz, {}, QStringLiteral("previewPadrao"), false);
    lerPagina(l, raiz, d);
    d.banda = l.caixa(raiz, {}, QStringLiteral("banda"));
    d.grade = lerGrade(l, raiz);

    const QJsonArray tipos = l.lista(raiz, {}, QStringLiteral("tipos"), LimitesModelo::kTipos);
    // An empty list is refused here; an absent one was reported by campos(), and a list of the
    // wrong type by lista().
    if (raiz.value(QStringLiteral("tipos")).isArray() &&
        raiz.value(QStringLiteral("tipos")).toArray().isEmpty())
        l.erro(QStringLiteral("tipos"), QStringLiteral("o modelo precisa de ao menos um tipo."));
    for (int i = 0; i < tipos.size(); ++i) {
        const QString c = QStringLiteral("tipos[%1]").arg(i);
        if (!tipos[i].isObject()) {
            l.erro(c, QStringLiteral("deveria ser um objeto ({ … })."));
            continue;
        }
        m.tipos.append(lerTipo(l, tipos[i].toObject(), c));
    }
    const QJsonArray elementos = l.lista(raiz, {}, QStringLiteral("elementos"), LimitesModelo::kElementos);
    // Elements that are not objects are reported and leave a default Elemento in their place.
    for (int i = 0; i < elementos.size(); ++i) {
        const QString c = QStringLiteral("elementos[%1]").arg(i);
        if (!elementos[i].isObject()) {
            l.erro(c, QStringLiteral("deveria ser um objeto ({ … })."));
            d.elementos.append(Elemento{}); // keeps the indexes of the messages
            continue;
        }
        d.elementos.append(lerElemento(l, elementos[i].toObject(), c));
    }
    // conferir runs only on an error-free reading: it would otherwise judge the defaults that bad
    // fields fell back to.
    if (l.erros.isEmpty())
        conferir(l, m, conferencia);
    r.erros = l.mensagens();
    // A model is handed out only when no message at all was produced; callers test this with ok().
    if (r.erros.isEmpty())
        r.modelo = std::move(m);
    return r;
}
