/*
 * Turns a ModeloLayout into JSON text. It builds a tree of No values whose objects keep fields in
 * insertion order, then prints it with two-space indentation, with small objects such as boxes,
 * fonts and margins on one line. json() fills the root from the definition, its types and its
 * elements, leaving out each optional field whose value is the one LeitorModelo takes when it is
 * absent. gravar writes that text through QSaveFile, so the target file is replaced only after
 * every byte is written.
 */
#include "layouts/modelos/EscritorModelo.h"

#include "layouts/modelos/NomesModelo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// A JSON value whose objects keep their fields in the order given.
struct No
{
    // Alternative 0 is a plain value, 1 an object as ordered key and value pairs, and 2 a list;
    // std::get<1> and std::get<2> below depend on this order.
    std::variant<QJsonValue, std::vector<std::pair<QString, No>>, std::vector<No>> valor;
    bool umaLinha = false; // written on one line (boxes, fonts)

    No() = default;
    template <typename T>
    requires std::is_constructible_v<QJsonValue, T> No(const T& v) : valor(QJsonValue(v)) {}
    static No objeto(bool umaLinha = false)
    {
        No n;
        n.valor = std::vector<std::pair<QString, No>>();
        n.umaLinha = umaLinha;
        return n;
    }
    static No lista()
    {
        No n;
        n.valor = std::vector<No>();
        return n;
    }
    // Appends a field and returns the object itself, so calls chain as o(a, 1)(b, 2). It is only
    // valid on an object made by objeto(): on any other alternative, std::get throws
    // bad_variant_access.
    No& operator()(const QString& chave, No v)
    {
        std::get<1>(valor).emplace_back(chave, std::move(v));
        return *this;
    }
    // Only valid on a list made by lista(); on any other alternative, std::get throws
    // bad_variant_access.
    void acrescentar(No v) { std::get<2>(valor).push_back(std::move(v)); }

    void escrever(QByteArray& s, int nivel) const
    {
        // Children are indented one step deeper than their closing bracket: at nivel 1, fields
        // start after four spaces and the bracket after two.
        const QByteArray recuo(2 * (nivel + 1), ' ');
        const QByteArray fim(2 * nivel, ' ');
        if (const QJsonValue* v = std::get_if<0>(&valor)) {
            // QJsonDocument only writes arrays and objects, so the value is carried in a one-item
            // array; Compact writes it with no space around it.
            const QByteArray a = QJsonDocument(QJsonArray{*v}).toJson(QJsonDocument::Compact);
            s += a.mid(1, a.size() - 2); // the value alone, quoted and escaped as JSON has it
        } else if (const auto* campos = std::get_if<1>(&valor)) {
            s += '{';
            for (size_t i = 0; i < campos->size(); ++i) {
                // One-line objects separate their fields with ", " and no line break, giving {"x":
                // 0, "y": 0, "largura": 10, "altura": 5}; other objects start each field on its
                // own line.
                if (i)
                    s += umaLinha ? ", " : ",";
                if (!umaLinha)
                    s += '\n' + recuo;
                // The key goes through a leaf No so that it is quoted and escaped exactly like a
                // text value.
                s += No((*campos)[i].first).texto() + ": ";
                (*campos)[i].second.escrever(s, nivel + 1);
            }
            // An empty object stays "{}" with no line break.
            if (!umaLinha && !campos->empty())
                s += '\n' + fim;
            s += '}';
        } else {
            const auto& itens = std::get<2>(valor);
            s += '[';
            for (size_t i = 0; i < itens.size(); ++i) {
                // Lists always put each item on its own line, including one-line objects such as
                // the entries of imagens.
                s += i ? ",\n" : "\n";
                s += recuo;
                itens[i].escrever(s, nivel + 1);
            }
            if (!itens.empty())
                s += '\n' + fim;
            s += ']';
        }
    }
    QByteArray texto() const
    {
        QByteArray s;
        escrever(s, 0);
        return s;
    }
};

// Always writes x, y, largura and altura in this order on one line; LeitorModelo requires all four
// fields.
No caixa(const QRect& r)
{
    return No::objeto(true)(QStringLiteral("x"), r.x())(QStringLiteral("y"), r.y())(
        QStringLiteral("largura"), r.width())(QStringLiteral("altura"), r.height());
}

No elemento(const Elemento& e)
{
    using namespace NomesModelo;
    No o = No::objeto();
    o(QStringLiteral("nome"), e.nome);
    o(QStringLiteral("tipo"), palavra(tiposElemento(), e.tipo));
    // Every kind but images and barcodes gets textoLongo and centroVertical, the same split as the
    // reader's deTexto fields.
    const bool texto = e.tipo != TipoElemento::Imagem && e.tipo != TipoElemento::CodigoBarras;
    switch (e.tipo) {
    case TipoElemento::TextoDados:
    case TipoElemento::CodigoBarras:
        o(QStringLiteral("coluna"), e.conteudo);
        break;
    case TipoElemento::TextoFixo:
        o(QStringLiteral("texto"), e.conteudo);
        break;
    case TipoElemento::TextoGirado:
        if (!e.conteudo.isEmpty())
            o(QStringLiteral("texto"), e.conteudo);
        if (!e.modeloTexto.isEmpty())
            o(QStringLiteral("modelo"), e.modeloTexto);
        break;
    case TipoElemento::Imagem:
        // Despacho is the origin the reader takes when the field is absent, so it is not written.
        if (e.origemImagem != OrigemImagem::Despacho)
            o(QStringLiteral("origem"), palavra(origensImagem(), e.origemImagem));
        break;
    case TipoElemento::Data:
        break;
    }
    if (e.tipo == TipoElemento::CodigoBarras) {
        o(QStringLiteral("simbologia"), palavra(simbologias(), e.simbologia));
        // Written only when false, because the reader defaults mostrarDigitos to true.
        if (!e.mostrarTexto)
            o(QStringLiteral("mostrarDigitos"), false);
    }
    o(QStringLiteral("caixa"), caixa(e.caixa));
    if (e.tipo != TipoElemento::Imagem) {
        No f = No::objeto(true);
        f(QStringLiteral("familia"), e.fonte.familia)(QStringLiteral("px"), e.fonte.px);
        if (e.fonte.negrito)
            f(QStringLiteral("negrito"), true);
        o(QStringLiteral("fonte"), std::move(f));
        o(QStringLiteral("alinhamento"), palavra(alinhamentos(), e.alinhamento));
    }
    if (texto) {
        // Always written: kEstende when autoSize is set, kCorta otherwise.
        o(QStringLiteral("textoLongo"), e.autoSize ? kEstende : kCorta);
        if (e.centroVertical)
            o(QStringLiteral("centroVertical"), true);
    }
    // Black is the reader's default text colour, so only another colour is written, as #rrggbb
    // from QColor::name(), the only form the reader accepts.
    if (e.tipo != TipoElemento::Imagem && e.corTexto != QColor(Qt::black))
        o(QStringLiteral("corTexto"), e.corTexto.name());
    if (e.corFundo)
        o(QStringLiteral("corFundo"), e.corFundo->name());
    if (e.naPagina)
        o(QStringLiteral("naPagina"), true);
    if (!e.visivel)
        o(QStringLiteral("visivel"), false);
    if (e.foraDaCelula)
        o(QStringLiteral("foraDaCelula"), true);
    return o;
}

No tipo(const TipoModelo& t)
{
    using namespace NomesModelo;
    No o = No::objeto();
    o(QStringLiteral("nome"), t.nome);
    // A negative ordem, as copia sets, is left out, and the reader then gives -1 again.
    if (t.ordem >= 0)
        o(QStringLiteral("ordem"), t.ordem);
    o(QStringLiteral("ean13"), t.codigoBarras);
    // The codigoBarras object is written only when it carries something: an action other than
    // Nenhuma, or an element name.
    if (t.acaoCodigo != TiposEtiqueta::AcaoCodigo::Nenhuma || !t.elementoCodigo.isEmpty()) {
        No c = No::objeto(true);
        c(QStringLiteral("acao"), palavra(acoesCodigo(), t.acaoCodigo));
        if (!t.elementoCodigo.isEmpty())
            c(QStringLiteral("elemento"), t.elementoCodigo);
        o(QStringLiteral("codigoBarras"), std::move(c));
    }
    if (!t.imagens.isEmpty()) {
        No l = No::lista();
        for (const TiposEtiqueta::Imagem& i : t.imagens)
            l.acrescentar(No::objeto(true)(QStringLiteral("regra"), palavra(regrasImagem(), i.regra))(
                QStringLiteral("elemento"), i.elemento));
        o(QStringLiteral("imagens"), std::move(l));
    }
    return o;
}

} // namespace

QByteArray EscritorModelo::json(const ModeloLayout& modelo)
{
    const DefinicaoLayout& d = modelo.definicao;
    No raiz = No::objeto();
    raiz(QStringLiteral("formato"), ModeloLayout::kFormato);
    if (!d.classe.isEmpty())
        raiz(QStringLiteral("classe"), d.classe);
    if (!d.relatorio.isEmpty())
        raiz(QStringLiteral("relatorio"), d.relatorio);
    No tipos = No::lista();
    for (const TipoModelo& t : modelo.tipos)
        tipos.acrescentar(tipo(t));
    raiz(QStringLiteral("tipos"), std::move(tipos));

    No pagina = No::objeto();
    // Letter paper is written as folha alone; the reader then uses its fixed size, so paginaMm is
    // not written.
    if (d.cartaUS) {
        pagina(QStringLiteral("folha"), NomesModelo::kCarta);
    } else {
        pagina(QStringLiteral("larguraMm"), d.paginaMm.width());
        pagina(QStringLiteral("alturaMm"), d.paginaMm.height());
    }
    // Margins that are all zero are left out, which reads back as four zeros.
    if (!d.margensMm.isNull())
        pagina(QStringLiteral("margensMm"), No::objeto(true)(QStringLiteral("esquerda"), d.margensMm.left())(
                                                QStringLiteral("superior"), d.margensMm.top())(
                                                QStringLiteral("direita"), d.margensMm.right())(
                                                QStringLiteral("inferior"), d.margensMm.bottom()));
    raiz(QStringLiteral("pagina"), std::move(pagina));
    raiz(QStringLiteral("banda"), caixa(d.banda));
    if (d.grade) {
        const Grade& g = *d.grade;
        raiz(QStringLiteral("grade"),
             No::objeto()(QStringLiteral("colunas"), g.colunas)(
                 QStringLiteral("larguraCelula"), g.larguraCelula)(QStringLiteral("intervalo"), g.intervalo)(
                 QStringLiteral("linhas"), g.linhas)(QStringLiteral("alturaLinha"), g.alturaLinha)(
                 QStringLiteral("ordem"), g.porColuna ? NomesModelo::kPorColuna : NomesModelo::kPorLinha));
    }
    // Written only when true, because the reader defaults previewPadrao to false.
    if (d.previewPadrao)
        raiz(QStringLiteral("previewPadrao"), true);
    No elementos = No::lista();
    for (const Elemento& e : d.elementos)
        elementos.acrescentar(elemento(e));
    raiz(QStringLiteral("elementos"), std::move(elementos));
    // The trailing newline makes the file end with a line break.
    return raiz.texto() + '\n';
}

bool EscritorModelo::gravar(const ModeloLayout& modelo, const QString& caminho, QString* erro)
{
    const QByteArray texto = json(modelo);
    QSaveFile arquivo(caminho);
    // Without the direct-write fallback, a temporary file that cannot be created makes open()
    // fail, instead of writing straight into the target file.
    arquivo.setDirectWriteFallback(false);
    // Flushed before the commit: a commit does not look at what its own flush failed to write.
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(texto) == texto.size() && arquivo.flush() &&
        arquivo.commit())
        return true;
    // erro may be null when the caller only needs the result.
    if (erro)
        *erro =
            QStringLiteral("Não foi possível gravar o modelo em %1 (%2). Verifique se a pasta existe e se há "
                           "permissão de escrita.")
                .arg(QDir::toNativeSeparators(caminho), arquivo.errorString());
    return false;
}
