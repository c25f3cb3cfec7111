// A shop's own model from start to paper: made in the editor of the real window (a copy of a program's
// model, its page, band and boxes changed, a fixed text added), chosen for a record on "Detalhes", and
// printed by "Gerar Etiqueta" to a PDF file. The pages are drawn in plain dots by another program: each
// barcode reads back inside its box, and each text's ink stands where the saved file and the font's own
// metrics put it, within half a printer dot.

#include "JanelaTeste.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaListagem.h"
#include "app/EditorModelos.h"
#include "app/TabelaElementos.h"
#include "data/Tamanhos.h"
#include "fixtures/Decodificador.h"
#include "fixtures/RasterPdf.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "layouts/modelos/LeitorModelo.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainterPath>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

const QString kOrigem = QStringLiteral("60 x 30 - Com Código Barras");
const QString kTipo = QStringLiteral("Loja 50 x 35");
constexpr int kDpi = 203;    // the dots a PDF is drawn for when no resolution is set
constexpr int kAmostras = 8; // raster pixels per dot
constexpr double kMeioPonto = 0.5;

// Where a text's ink goes by the model alone: its box on the page, its alignment, and the font's own
// metrics and outlines. In the model's pixels (96 per inch) from the page's corner.
QRectF tintaEsperada(const DefinicaoLayout& d, const Elemento& e, const QString& texto)
{
    QFont fonte(e.fonte.familia);
    fonte.setPixelSize(e.fonte.px);
    fonte.setBold(e.fonte.negrito);
    const QFontMetricsF metricas(fonte);
    const QRectF caixa = QRectF(e.caixa).translated(d.banda.topLeft());
    const double largura = metricas.horizontalAdvance(texto);
    double x = caixa.left();
    if (e.alinhamento == Alinhamento::Direita)
        x = caixa.left() + caixa.width() - largura;
    else if (e.alinhamento == Alinhamento::Centro)
        x = caixa.left() + (caixa.width() - largura) / 2;
    const double topo =
        e.centroVertical ? caixa.top() + (caixa.height() - metricas.height()) / 2 : caixa.top();
    QPainterPath contorno;
    contorno.addText(QPointF(x, topo + metricas.ascent()), fonte, texto);
    return contorno.boundingRect();
}

// A rectangle of the model's pixels in the raster's pixels, widened by margem of them.
QRect noRaster(const QRectF& r, int margem = 0)
{
    const double escala = double(kDpi * kAmostras) / 96;
    return QRectF(r.topLeft() * escala, r.size() * escala)
        .toAlignedRect()
        .adjusted(-margem, -margem, margem, margem);
}

// The bounds of the dark pixels inside area, in printer dots (edges of pixels, so a shape's extent).
QRectF tintaEmPontos(const QImage& pagina, const QRect& area)
{
    int esquerda = INT_MAX, topo = INT_MAX, direita = -1, base = -1;
    const QRect a = area.intersected(pagina.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (qGray(pagina.pixel(x, y)) < 128) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
                topo = std::min(topo, y);
                base = std::max(base, y);
            }
    if (direita < 0)
        return {};
    return QRectF(QPointF(esquerda, topo) / kAmostras, QPointF(direita + 1, base + 1) / kAmostras);
}

QString descrever(const QRectF& r)
{
    return QStringLiteral("%1,%2 – %3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

} // namespace

class TesteModeloAtePdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InicializarTamanhos(); }

    void daEdicaoAoPapel()
    {
        QTemporaryDir dados;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dados.path()));
        CatalogoModelos::processo().recarregar();
        JanelaTeste janela([](FbConnection& fb) {
            fb.execute(QStringLiteral(
                "INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, Q38, Q40, LOGO) VALUES "
                "(1, 'RÁ-207', 'Azul Marinho', 'Tênis', '60 x 30 - Com Código Barras', 1, 1, 'N')"));
        });
        const auto semMensagens = [&janela] {
            return janela.dialogos.mensagens().isEmpty() ? QString() : janela.dialogos.mensagens()[0].texto;
        };

        // The copy, made and edited as the user does on "Configuração" → "Modelos de etiqueta".
        clicarComoUsuario(janela->configuracaoAba()->btnModelosEtiqueta());
        EditorModelos* editor = janela->configuracaoAba()->editorModelos();
        QVERIFY(editor && editor->isVisible());
        editor->lstModelos()->setCurrentItem(
            editor->lstModelos()->findItems(kOrigem, Qt::MatchStartsWith).value(0));
        editor->edtNomeCopia()->setText(kTipo);
        clicarComoUsuario(editor->btnDuplicar());
        QCOMPARE(semMensagens(), QString());
        editor->spnLarguraMm()->setValue(50);
        editor->spnAlturaMm()->setValue(35);
        const int banda[4] = {4, 4, 180, 124};
        for (int i = 0; i < 4; ++i)
            editor
                ->findChild<QSpinBox*>(
                    QStringList{"spnBandaX", "spnBandaY", "spnBandaLargura", "spnBandaAltura"}[i])
                ->setValue(banda[i]);
        TabelaElementos* tabela = editor->tabela();
        const auto celula = [tabela](int linha, int coluna, const QVariant& valor) {
            tabela->item(linha, coluna)->setData(Qt::EditRole, valor);
        };
        const auto caixa = [&celula](int linha, QRect r) {
            celula(linha, TabelaElementos::ColX, r.x());
            celula(linha, TabelaElementos::ColY, r.y());
            celula(linha, TabelaElementos::ColLargura, r.width());
            celula(linha, TabelaElementos::ColAltura, r.height());
        };
        caixa(0, QRect(3, 4, 120, 24)); // the reference
        celula(0, TabelaElementos::ColPx, 18);
        caixa(1, QRect(130, 3, 46, 26));  // the size, centred both ways
        caixa(2, QRect(3, 32, 174, 44));  // the barcode
        caixa(3, QRect(20, 98, 157, 24)); // the colour, to the right
        qobject_cast<QComboBox*>(tabela->cellWidget(3, TabelaElementos::ColAlinhamento))
            ->setCurrentText(QStringLiteral("direita"));
        editor->findChild<QComboBox*>(QStringLiteral("cbbNovoElemento"))->setCurrentText("Texto fixo");
        clicarComoUsuario(editor->findChild<QPushButton*>(QStringLiteral("btnAdicionarElemento")));
        QCOMPARE(tabela->rowCount(), 5);
        celula(4, TabelaElementos::ColOrigem, QStringLiteral("PROMOÇÃO"));
        caixa(4, QRect(3, 80, 174, 16));
        qobject_cast<QComboBox*>(tabela->cellWidget(4, TabelaElementos::ColAlinhamento))
            ->setCurrentText(QStringLiteral("centro"));
        QCOMPARE(editor->erros(), QStringList());
        clicarComoUsuario(editor->btnSalvar());
        QCOMPARE(semMensagens(), QString());
        QVERIFY(editor->close());

        // What was saved is what the paper must show.
        const LeitorModelo::Resultado salvo = LeitorModelo::lerArquivo(editor->arquivo());
        QVERIFY2(salvo.ok(), qPrintable(salvo.erros.join(u'\n')));
        const DefinicaoLayout& d = salvo.modelo->definicao;
        QCOMPARE(d.paginaMm, QSizeF(50, 35));
        QCOMPARE(d.elementos[3].alinhamento, Alinhamento::Direita);
        QCOMPARE(d.elementos[4].alinhamento, Alinhamento::Centro);

        // The record takes the new type on "Detalhes" and keeps its name.
        janela->listagem()->btnPesquisaClick();
        janela->listagem()->dbgListagemDblClick();
        clicarComoUsuario(janela.detalhes()->btnAlterar());
        QComboBox* tipos = janela.detalhes()->cbbTipoEtiqueta();
        tipos->setCurrentIndex(tipos->findText(kTipo));
        QCOMPARE(tipos->currentText(), kTipo);
        clicarComoUsuario(janela.detalhes()->btnSalvar());
        QCOMPARE(semMensagens(), QString());
        QCOMPARE(janela.consultar(QStringLiteral("SELECT TIPO_ETQ FROM ETQ WHERE ID = 1")).toString(), kTipo);

        clicarComoUsuario(janela.detalhes()->btnGera());
        QCOMPARE(semMensagens(), QString());
        QCOMPARE(previews().size(), 1);
        QTemporaryDir saida;
        const QString pdf = saida.filePath(QStringLiteral("etiquetas.pdf"));
        QCOMPARE(imprimirEmPdf(pdf), ImpressaoEtiquetas::Resultado::Impresso);
        fecharPreviews();
        QCOMPARE(semMensagens(), QString());

        const QVector<QImage> paginas = rasterizarPdf(pdf, kDpi * kAmostras);
        QCOMPARE(paginas.size(), 2); // sizes 38 and 40, one label a page
        const QStringList tamanhos = {QStringLiteral("38"), QStringLiteral("40")};
        for (int i = 0; i < paginas.size(); ++i) {
            const QImage& pagina = paginas[i];
            // The page of the model, in whole points as PDF pages are written.
            const QSizeF pontosPdf = QSizeF(pagina.size()) * 72 / (kDpi * kAmostras);
            QVERIFY2(std::abs(pontosPdf.width() - 50 / 25.4 * 72) < 1 &&
                         std::abs(pontosPdf.height() - 35 / 25.4 * 72) < 1,
                     qPrintable(QStringLiteral("%1 × %2 pt").arg(pontosPdf.width()).arg(pontosPdf.height())));
            const QString& tamanho = tamanhos[i];
            const QString numero =
                janela
                    .consultar(
                        QStringLiteral("SELECT COD_BARRAS FROM COD_BARRAS WHERE REF = ? AND TAMANHO = ?"),
                        {QStringLiteral("RÁ-207"), tamanho})
                    .toString()
                    .trimmed();
            QCOMPARE(numero.size(), 13);

            // The barcode, read from its own box and from the whole page: once, with the size's number.
            const QRect caixaCodigo = noRaster(QRectF(d.elementos[2].caixa).translated(d.banda.topLeft()));
            const QVector<CodigoLido> naCaixa = lerCodigos(pagina.copy(caixaCodigo));
            QCOMPARE(naCaixa.size(), 1);
            QCOMPARE(naCaixa[0].texto, numero);
            const QVector<CodigoLido> naPagina = lerCodigos(pagina);
            QCOMPARE(naPagina.size(), 1);
            QCOMPARE(naPagina[0].texto, numero);
            QVERIFY(caixaCodigo.adjusted(-kAmostras, -kAmostras, kAmostras, kAmostras)
                        .contains(naPagina[0].posicao));

            // The texts: ink where the model says, within half a dot on every side.
            const QList<std::pair<int, QString>> textos = {{0, QStringLiteral("RÁ-207")},
                                                           {1, tamanho},
                                                           {3, QStringLiteral("Azul Marinho")},
                                                           {4, QStringLiteral("PROMOÇÃO")}};
            for (const auto& [indice, texto] : textos) {
                const Elemento& e = d.elementos[indice];
                const QRectF esperada = tintaEsperada(d, e, texto);
                const QRectF esperadaEmPontos(esperada.topLeft() * kDpi / 96, esperada.size() * kDpi / 96);
                const QRectF medida =
                    tintaEmPontos(pagina, noRaster(QRectF(e.caixa).translated(d.banda.topLeft()), kAmostras));
                const QString onde = QStringLiteral("página %1, %2 \"%3\": esperado %4, impresso %5")
                                         .arg(i + 1)
                                         .arg(e.nome, texto, descrever(esperadaEmPontos), descrever(medida));
                QVERIFY2(!medida.isEmpty(), qPrintable(onde));
                QVERIFY2(std::abs(medida.left() - esperadaEmPontos.left()) <= kMeioPonto &&
                             std::abs(medida.top() - esperadaEmPontos.top()) <= kMeioPonto &&
                             std::abs(medida.right() - esperadaEmPontos.right()) <= kMeioPonto &&
                             std::abs(medida.bottom() - esperadaEmPontos.bottom()) <= kMeioPonto,
                         qPrintable(onde));
            }
        }
        qunsetenv("XDG_DATA_HOME");
        CatalogoModelos::processo().recarregar();
    }
};

ROTULIM_TESTE_GUI(TesteModeloAtePdf)
#include "TesteModeloAtePdf.moc"
