// The label model editor opened from "Configuração" in the main window, the shop's folder a temporary
// XDG_DATA_HOME: copies of the program's models, edits checked by the model reader, saves written whole into
// that folder and nothing else on disk.

#include "JanelaTeste.h"
#include "TesteGui.h"
#include "app/AbaConfiguracao.h"
#include "app/EditorModelos.h"
#include "app/PainelCalibracao.h"
#include "app/TabelaElementos.h"
#include "app/VisaoEtiqueta.h"
#include "fixtures/ServidorCups.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "layouts/modelos/EscritorModelo.h"
#include "layouts/modelos/LeitorModelo.h"
#include "layouts/modelos/LimitesModelo.h"
#include "layouts/modelos/ModelosEmbutidos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

const QString kOrigem = QStringLiteral("60 x 30 - Com Código Barras");
const QString kCopia = QStringLiteral("60 x 30 - Loja");

// The model's element boxes in the pixels of a drawing made at dpi (a one-label page drawn from its corner).
QRect naImagem(const DefinicaoLayout& d, const QRect& caixa, int dpi)
{
    const double escala = dpi / 96.0;
    const QRectF r(QPointF(caixa.topLeft() + d.banda.topLeft()) * escala, QSizeF(caixa.size()) * escala);
    return r.toAlignedRect();
}

// A shop's model as another copy of the program writes it: the origin's layout under one type of its own.
ModeloLayout modeloDaLoja(const QString& tipo, const QString& classe)
{
    ModeloLayout loja;
    for (const ConjuntoModelos::Entrada& e : ModelosEmbutidos::conjunto().modelos())
        for (const TipoModelo& t : e.modelo.tipos)
            if (t.nome.trimmed() == kOrigem) {
                loja = e.modelo;
                loja.tipos = {t};
            }
    loja.tipos[0].nome = tipo;
    loja.definicao.classe = classe;
    return loja;
}

} // namespace

class TesteModelosEtiqueta : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dados;
    std::unique_ptr<JanelaTeste> m_janela;

    AbaConfiguracao* aba() const { return (*m_janela)->configuracaoAba(); }
    EditorModelos* editor() const { return aba()->editorModelos(); }
    QString pasta() const { return m_dados->path() + QStringLiteral("/rotulim/modelos"); }
    QStringList arquivos() const { return QDir(pasta()).entryList(QDir::Files | QDir::Hidden); }
    const QList<MensagemDialogo>& mensagens() const { return m_janela->dialogos.mensagens(); }

    void abrir()
    {
        clicarComoUsuario(aba()->btnModelosEtiqueta());
        QVERIFY(editor());
        QVERIFY(editor()->isVisible());
    }
    void escolher(const QString& tipo)
    {
        const QList<QListWidgetItem*> itens = editor()->lstModelos()->findItems(tipo, Qt::MatchStartsWith);
        QVERIFY2(!itens.isEmpty(), qPrintable(tipo));
        editor()->lstModelos()->setCurrentItem(itens[0]);
    }
    void duplicar(const QString& origem, const QString& nome)
    {
        escolher(origem);
        editor()->edtNomeCopia()->setText(nome);
        clicarComoUsuario(editor()->btnDuplicar());
    }
    void definirCelula(int linha, int coluna, const QVariant& valor)
    {
        editor()->tabela()->item(linha, coluna)->setData(Qt::EditRole, valor);
    }

private slots:
    void init()
    {
        m_dados = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dados->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dados->path()));
        // The process's catalogue reads the shop's folder of this test, not the one of the test before.
        CatalogoModelos::processo().recarregar();
        m_janela = std::make_unique<JanelaTeste>();
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().value(0).texto));
    }
    void cleanup()
    {
        m_janela.reset();
        qunsetenv("XDG_DATA_HOME");
        m_dados.reset();
    }

    // A copy of a program's model, its page widened and a text moved, saved: the file in the shop's
    // folder reads back with those values, the drawing changed only where the text was and went, and the
    // editor says the models changed.
    void duplicarEditarSalvar()
    {
        abrir();
        QSignalSpy alterados(aba(), &AbaConfiguracao::modelosAlterados);
        duplicar(kOrigem, kCopia);
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().value(0).texto));
        QCOMPARE(editor()->arquivo(), pasta() + QStringLiteral("/60_x_30_Loja.json"));
        QVERIFY(editor()->btnSalvar()->isVisibleTo(editor()));
        QCOMPARE(editor()->edtNomeTipo()->text(), kCopia);
        QVERIFY(editor()->chkEan13()->isChecked());
        QCOMPARE(editor()->erros(), QStringList());
        QVERIFY(arquivos().isEmpty()); // a copy is not written until saved

        editor()->spnLarguraMm()->setValue(70);
        editor()->visao()->redesenhar();
        const QImage antes = editor()->visao()->desenho().imagem;
        // The page at the printer's dots (no printer: the roll printers' 203 dpi).
        QVERIFY2(std::abs(antes.width() - 70 / 25.4 * 203) < 2, qPrintable(QString::number(antes.width())));
        const QRect caixaAntes = editor()->modelo().definicao.elementos[0].caixa;
        QCOMPARE(caixaAntes, QRect(3, 4, 150, 24));
        definirCelula(0, TabelaElementos::ColX, 80);
        QVERIFY(editor()->visao()->redesenhoPendente());
        editor()->visao()->redesenhar();
        const QImage depois = editor()->visao()->desenho().imagem;
        QCOMPARE(depois.size(), antes.size());

        const DefinicaoLayout& d = editor()->modelo().definicao;
        const QRect velha = naImagem(d, caixaAntes, 203).adjusted(-1, -1, 1, 1);
        const QRect nova = naImagem(d, d.elementos[0].caixa, 203).adjusted(-1, -1, 1, 1);
        // Ink gone from the old box, ink come into the new one, nothing changed elsewhere.
        int sumiu = 0, veio = 0, fora = 0;
        for (int y = 0; y < antes.height(); ++y)
            for (int x = 0; x < antes.width(); ++x) {
                const QPoint p(x, y);
                const bool tinhaTinta = qGray(antes.pixel(p)) < 128, temTinta = qGray(depois.pixel(p)) < 128;
                sumiu += tinhaTinta && !temTinta && velha.contains(p);
                veio += temTinta && !tinhaTinta && nova.contains(p);
                fora += antes.pixel(p) != depois.pixel(p) && !velha.contains(p) && !nova.contains(p);
            }
        QVERIFY2(sumiu > 0 && veio > 0 && fora == 0,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(sumiu).arg(veio).arg(fora)));

        clicarComoUsuario(editor()->btnSalvar());
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().value(0).texto));
        QCOMPARE(arquivos(), QStringList{QStringLiteral("60_x_30_Loja.json")});
        const LeitorModelo::Resultado lido = LeitorModelo::lerArquivo(pasta() + "/60_x_30_Loja.json");
        QVERIFY2(lido.ok(), qPrintable(lido.erros.join(u'\n')));
        QCOMPARE(lido.modelo->tipos.size(), 1);
        QCOMPARE(lido.modelo->tipos[0].nome, kCopia);
        QVERIFY(lido.modelo->tipos[0].codigoBarras);
        QCOMPARE(lido.modelo->definicao.classe, QStringLiteral("60_x_30_Loja"));
        QCOMPARE(lido.modelo->definicao.paginaMm, QSizeF(70, 30));
        QCOMPARE(lido.modelo->definicao.elementos[0].caixa, QRect(80, 4, 150, 24));
        QCOMPARE(*lido.modelo, editor()->modelo());
        QCOMPARE(alterados.count(), 1);
        // Every type list of the window has it at once.
        QVERIFY(m_janela->detalhes()->cbbTipoEtiqueta()->findText(kCopia) >= 0);
        QVERIFY(aba()->calibracao()->cbbTipoEtiqueta()->findText(kCopia) >= 0);
        QVERIFY(!editor()->alterado());
        QCOMPARE(editor()->lstModelos()->currentItem()->text(), kCopia);

        // Saved again after more changes, elements added and removed: the same file, written whole.
        editor()->chkEan13()->setChecked(false);
        TabelaElementos* tabela = editor()->tabela();
        tabela->selectRow(3);
        clicarComoUsuario(editor()->findChild<QPushButton*>(QStringLiteral("btnRemoverElemento")));
        editor()->findChild<QComboBox*>(QStringLiteral("cbbNovoElemento"))->setCurrentText("Texto fixo");
        clicarComoUsuario(editor()->findChild<QPushButton*>(QStringLiteral("btnAdicionarElemento")));
        QCOMPARE(tabela->rowCount(), 4);
        definirCelula(3, TabelaElementos::ColOrigem, "PROMOÇÃO");
        definirCelula(3, TabelaElementos::ColY, 80);
        QCOMPARE(editor()->erros(), QStringList());
        clicarComoUsuario(editor()->btnSalvar());
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().value(0).texto));
        QCOMPARE(arquivos(), QStringList{QStringLiteral("60_x_30_Loja.json")});
        const LeitorModelo::Resultado relido = LeitorModelo::lerArquivo(pasta() + "/60_x_30_Loja.json");
        QVERIFY2(relido.ok(), qPrintable(relido.erros.join(u'\n')));
        QVERIFY(!relido.modelo->tipos[0].codigoBarras);
        QStringList nomes;
        for (const Elemento& e : relido.modelo->definicao.elementos)
            nomes << e.nome;
        QCOMPARE(nomes, QStringList({"RLDBText15", "RLDBText14", "codbarras60_30", "elemento1"}));
        const Elemento& novo = relido.modelo->definicao.elementos[3];
        QCOMPARE(novo.tipo, TipoElemento::TextoFixo);
        QCOMPARE(novo.conteudo, QStringLiteral("PROMOÇÃO"));
        QCOMPARE(novo.caixa.topLeft(), QPoint(0, 80));
        QCOMPARE(alterados.count(), 2);
    }

    // The label is drawn at the dots of the printer chosen beside it, as the spooler reports its
    // resolution: its size and its barcode's module follow the choice.
    void impressoraEscolhida()
    {
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        QVERIFY2(cups->criarFilaComResolucao(QStringLiteral("Termica"), 203), qPrintable(cups->motivo()));
        QVERIFY2(cups->criarFilaComResolucao(QStringLiteral("Laser"), 600), qPrintable(cups->motivo()));
        cups->definirPadrao(QStringLiteral("Termica"));
        abrir();
        escolher(kOrigem);
        QCOMPARE(editor()->cbbImpressora()->currentText(), QStringLiteral("Termica"));
        const DefinicaoLayout& d = editor()->modelo().definicao;
        for (const int dpi : {203, 600}) {
            if (dpi == 600)
                editor()->cbbImpressora()->setCurrentText(QStringLiteral("Laser"));
            editor()->visao()->redesenhar();
            const AmostraEtiqueta::Desenho& desenho = editor()->visao()->desenho();
            QVERIFY2(std::abs(desenho.imagem.width() - 60 / 25.4 * dpi) < 2,
                     qPrintable(QString::number(desenho.imagem.width())));
            QCOMPARE(desenho.imagem.logicalDpiX(), dpi);
            QCOMPARE(desenho.modulos.size(), 1);
            QCOMPARE(desenho.modulos[0].descricao(),
                     ModuloCodigo::de(d.elementos[2], QStringLiteral("7891234567895"), dpi).descricao());
        }
    }

    // An element dragged on the drawing moves its box by as many of the model's pixels as the mouse went
    // over the label; a program's model does not move.
    void arrastarElemento()
    {
        abrir();
        escolher(kOrigem);
        const auto arrastar = [this](QPoint de, QPoint para) {
            QTest::mousePress(editor()->visao(), Qt::LeftButton, {}, de);
            QTest::mouseMove(editor()->visao(), (de + para) / 2);
            QTest::mouseMove(editor()->visao(), para);
            QTest::mouseRelease(editor()->visao(), Qt::LeftButton, {}, para);
        };
        // A point of the page (the model's pixels) in the view, and a distance.
        const auto naVisao = [this](QPointF pagina) {
            editor()->visao()->redesenhar();
            const QRectF r = editor()->visao()->retanguloImagem();
            const double porPixel = 203 / 96.0 * r.width() / editor()->visao()->desenho().imagem.width();
            return (r.topLeft() + pagina * porPixel).toPoint();
        };
        const DefinicaoLayout original = editor()->modelo().definicao;
        const QPointF centro = QRectF(original.elementos[0].caixa).center() + original.banda.topLeft();
        arrastar(naVisao(centro), naVisao(centro + QPointF(40, 0)));
        QCOMPARE(editor()->modelo().definicao, original);
        QVERIFY(!editor()->alterado());

        duplicar(kOrigem, kCopia);
        arrastar(naVisao(centro), naVisao(centro + QPointF(40, 20)));
        const QRect caixa = editor()->modelo().definicao.elementos[0].caixa;
        QVERIFY2(std::abs(caixa.x() - 43) <= 1 && std::abs(caixa.y() - 24) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(caixa.x()).arg(caixa.y())));
        QCOMPARE(caixa.size(), original.elementos[0].caixa.size());
        QCOMPARE(editor()->tabela()->currentRow(), 0);
        QCOMPARE(editor()->tabela()->item(0, TabelaElementos::ColX)->data(Qt::EditRole).toInt(), caixa.x());
        QVERIFY(editor()->alterado());
        for (int i = 1; i < original.elementos.size(); ++i)
            QCOMPARE(editor()->modelo().definicao.elementos[i], original.elementos[i]);

        // Off every element: nothing moves.
        const DefinicaoLayout movido = editor()->modelo().definicao;
        arrastar(naVisao(QPointF(2, 2)), naVisao(QPointF(60, 60)));
        QCOMPARE(editor()->modelo().definicao, movido);
    }

    // The name of a copy: refused when empty or a type name of any model, the program's, the Zebra's or the
    // shop's; otherwise its file is named after it, inside the shop's folder, clear of the files there.
    void nomeDaCopia_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("arquivo");
        const QString existe =
            QStringLiteral("Já existe um tipo de etiqueta chamado \"%1\". Escolha outro nome.");
        QTest::newRow("vazio") << "   "
                               << "Digite o nome do novo tipo de etiqueta para a cópia."
                               << "";
        QTest::newRow("do programa") << " 60 x 40 - Sem Código Barras"
                                     << existe.arg("60 x 40 - Sem Código Barras") << "";
        QTest::newRow("da Zebra") << "60 x 30 - Com Código Barras - ZEBRA"
                                  << existe.arg("60 x 30 - Com Código Barras - ZEBRA") << "";
        QTest::newRow("da loja") << "Balcão" << existe.arg("Balcão") << "";
        QTest::newRow("caminho") << "../../etc/passwd"
                                 << ""
                                 << "etc_passwd.json";
        QTest::newRow("acentos") << "Promoção 40×25"
                                 << ""
                                 << "Promocao_40_25.json";
        QTest::newRow("arquivo já usado") << "Loja"
                                          << ""
                                          << "Loja_2.json";
    }
    void nomeDaCopia()
    {
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        QFETCH(QString, arquivo);
        // A shop model already there, type "Balcão", in the file Loja.json.
        ModeloLayout loja = ModelosEmbutidos::conjunto().modelos().first().modelo;
        loja.tipos = {loja.tipos[0]};
        loja.tipos[0].nome = QStringLiteral("Balcão");
        loja.definicao.classe = QStringLiteral("Loja");
        QVERIFY(QDir().mkpath(pasta()));
        QVERIFY(EscritorModelo::gravar(loja, pasta() + QStringLiteral("/Loja.json"), nullptr));

        abrir();
        QVERIFY(!editor()->lstModelos()->findItems(QStringLiteral("Balcão"), Qt::MatchExactly).isEmpty());
        const int itens = editor()->lstModelos()->count();
        duplicar(kOrigem, nome);
        if (!mensagem.isEmpty()) {
            QCOMPARE(mensagens().size(), 1);
            QCOMPARE(mensagens()[0].texto, mensagem);
            QCOMPARE(editor()->lstModelos()->count(), itens);
            QVERIFY(!editor()->alterado());
        } else {
            QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().value(0).texto));
            QCOMPARE(editor()->lstModelos()->count(), itens + 1);
            QCOMPARE(editor()->arquivo(), pasta() + u'/' + arquivo);
            clicarComoUsuario(editor()->btnSalvar());
            QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().value(0).texto));
            QStringList esperados = {QStringLiteral("Loja.json"), arquivo};
            esperados.sort();
            QStringList gravados = arquivos();
            gravados.sort();
            QCOMPARE(gravados, esperados);
            QCOMPARE(LeitorModelo::lerArquivo(pasta() + u'/' + arquivo).modelo->tipos[0].nome,
                     nome.trimmed());
        }
        QCOMPARE(QDir(m_dados->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("rotulim")});
    }

    // An edit the model file would not pass shows the reader's own message, and "Salvar" refuses it with
    // the same message and writes nothing.
    void edicaoInvalida_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("caixa fora da banda") << "X" << QVariant(500)
                                             << "campo elementos[0].caixa: a caixa (x 500, y 4, 150 × 24 px) "
                                                "fica fora da banda (219 × 101 px): "
                                                "nada dela seria impresso.";
        QTest::newRow("caixa sem largura")
            << "Largura" << QVariant(0)
            << "campo elementos[0].caixa.largura: deveria ser um número inteiro "
               "maior que zero.";
        QTest::newRow("código pequeno demais a 203 dpi")
            << "LarguraCodigo" << QVariant(60)
            << "campo elementos[2].caixa: a caixa do código de barras (x 3, y 37, 60 × 42 px) é pequena "
               "demais "
               "para o símbolo a 203 dpi (não cabe um ponto por módulo).";
        QTest::newRow("coluna desconhecida")
            << "Origem" << QVariant("FORNECEDOR")
            << "campo elementos[0].coluna: coluna \"FORNECEDOR\" desconhecida (aceitas: REF, MOD, COR, "
               "COD_BARRAS, MATERIAL, TAM, DESCRICAO, ESTAMPA, SKU, PRECO).";
        QTest::newRow("dois elementos com um nome")
            << "Nome" << QVariant("RLDBText14")
            << "campo elementos[1].nome: outro elemento já tem o nome \"RLDBText14\".";
        QTest::newRow("página menor que a banda")
            << "LarguraMm" << QVariant(50.0)
            << "campo banda: a banda (x 4, y 4, 219 × 101 px) sai da página (189 × 114 px).";
        QTest::newRow("nome do tipo vazio")
            << "NomeTipo" << QVariant(" ") << "campo tipos[0].nome: o nome não pode ficar vazio.";
        QTest::newRow("fonte além do limite")
            << "Px" << QVariant(5000) << "campo elementos[0].fonte.px: o valor 5000 passa do máximo de 1000.";
        QTest::newRow("nome de outro modelo")
            << "NomeTipo" << QVariant("60 x 40 - Com Código Barras")
            << "campo tipos[0].nome: o tipo \"60 x 40 - Com Código Barras\" já é de outro modelo "
               "(TfrmRep60x40.json, do programa).";
    }
    void edicaoInvalida()
    {
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensagem);
        abrir();
        duplicar(kOrigem, kCopia);
        if (campo == "X")
            definirCelula(0, TabelaElementos::ColX, valor);
        else if (campo == "Largura")
            definirCelula(0, TabelaElementos::ColLargura, valor);
        else if (campo == "LarguraCodigo")
            definirCelula(2, TabelaElementos::ColLargura, valor);
        else if (campo == "Origem")
            definirCelula(0, TabelaElementos::ColOrigem, valor);
        else if (campo == "Nome")
            definirCelula(0, TabelaElementos::ColNome, valor);
        else if (campo == "Px")
            definirCelula(0, TabelaElementos::ColPx, valor);
        else if (campo == "LarguraMm")
            editor()->spnLarguraMm()->setValue(valor.toDouble());
        else if (campo == "NomeTipo")
            editor()->edtNomeTipo()->setText(valor.toString());
        QCOMPARE(editor()->erros().size(), 1);
        QVERIFY2(editor()->erros()[0].startsWith(QStringLiteral("60_x_30_Loja.json, linha ")),
                 qPrintable(editor()->erros()[0]));
        QVERIFY2(editor()->erros()[0].endsWith(mensagem), qPrintable(editor()->erros()[0]));
        QCOMPARE(editor()->lblErros()->text(), editor()->erros()[0]);

        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 1);
        QVERIFY2(mensagens()[0].texto.endsWith(mensagem), qPrintable(mensagens()[0].texto));
        QVERIFY(!QDir(pasta()).exists() || arquivos().isEmpty());
        QVERIFY(editor()->alterado());
    }

    // The editor's fields stop where a model file's bounds do: the page, the band, the numbers typed in the
    // table, the number of elements.
    void limitesDosCampos()
    {
        QVERIFY(QDir().mkpath(pasta()));
        // A model with as many elements as a file may have: its first one repeated under other names.
        ModeloLayout cheio = modeloDaLoja(QStringLiteral("Cheio"), QStringLiteral("Cheio"));
        for (int i = int(cheio.definicao.elementos.size()); i < LimitesModelo::kElementos; ++i) {
            Elemento e = cheio.definicao.elementos[0];
            e.nome = QStringLiteral("texto%1").arg(i);
            cheio.definicao.elementos.append(e);
        }
        QVERIFY(EscritorModelo::gravar(cheio, pasta() + QStringLiteral("/Cheio.json"), nullptr));

        abrir();
        duplicar(kOrigem, kCopia);
        QCOMPARE(editor()->spnLarguraMm()->maximum(), LimitesModelo::kPaginaMm);
        QCOMPARE(editor()->spnAlturaMm()->maximum(), LimitesModelo::kPaginaMm);
        for (const char* nome : {"spnBandaX", "spnBandaY", "spnBandaLargura", "spnBandaAltura"})
            QCOMPARE(editor()->findChild<QSpinBox*>(QLatin1String(nome))->maximum(), LimitesModelo::kPixels);
        TabelaElementos* tabela = editor()->tabela();
        const QList<std::tuple<int, int, int>> colunas = {
            {TabelaElementos::ColX, 0, LimitesModelo::kPixels},
            {TabelaElementos::ColY, 0, LimitesModelo::kPixels},
            {TabelaElementos::ColLargura, 1, LimitesModelo::kPixels},
            {TabelaElementos::ColAltura, 1, LimitesModelo::kPixels},
            {TabelaElementos::ColPx, 1, LimitesModelo::kFontePx},
        };
        for (const auto& [coluna, minimo, maximo] : colunas) {
            const QModelIndex indice = tabela->model()->index(0, coluna);
            std::unique_ptr<QWidget> campo(
                tabela->itemDelegateForIndex(indice)->createEditor(tabela->viewport(), {}, indice));
            const auto* numero = qobject_cast<QSpinBox*>(campo.get());
            QVERIFY2(numero, qPrintable(QString::number(coluna)));
            QCOMPARE(numero->minimum(), minimo);
            QCOMPARE(numero->maximum(), maximo);
        }
        auto* adicionar = editor()->findChild<QPushButton*>(QStringLiteral("btnAdicionarElemento"));
        QVERIFY(adicionar->isEnabled());

        m_janela->dialogos.setProximaResposta(0); // "Descartar"
        escolher(QStringLiteral("Cheio"));
        QCOMPARE(editor()->erros(), QStringList());
        QCOMPARE(tabela->rowCount(), LimitesModelo::kElementos);
        QVERIFY(!adicionar->isEnabled());
        tabela->adicionar(TipoElemento::TextoFixo);
        QCOMPARE(tabela->rowCount(), LimitesModelo::kElementos);
        QVERIFY(!editor()->alterado());
        tabela->setCurrentCell(0, 0);
        QVERIFY(tabela->removerSelecionado());
        QVERIFY(adicionar->isEnabled());
    }

    // A page of a metre a side is drawn below the printer's resolution, within the drawing's bound, not as
    // the image of hundreds of megabytes (gigabytes at 600 dpi) its dots would take.
    void paginaDeUmMetro()
    {
        abrir();
        duplicar(kOrigem, kCopia);
        editor()->spnLarguraMm()->setValue(1000);
        editor()->spnAlturaMm()->setValue(1000);
        QCOMPARE(editor()->erros(), QStringList());
        editor()->visao()->redesenhar();
        const QImage imagem = editor()->visao()->desenho().imagem;
        QVERIFY2(qint64(imagem.width()) * imagem.height() <= AmostraEtiqueta::kPixelsMaximos,
                 qPrintable(QStringLiteral("%1 × %2").arg(imagem.width()).arg(imagem.height())));
        const int dpi = imagem.logicalDpiX();
        QVERIFY2(dpi > 100 && dpi < 203, qPrintable(QString::number(dpi)));
        QVERIFY2(std::abs(imagem.width() - 1000 / 25.4 * dpi) < 2,
                 qPrintable(QString::number(imagem.width())));
        // The barcode's module is still told for the printer's own dots.
        QCOMPARE(
            editor()->visao()->desenho().modulos.value(0).descricao(),
            ModuloCodigo::de(editor()->modelo().definicao.elementos[2], QStringLiteral("7891234567895"), 203)
                .descricao());
    }

    // A program's model is read-only: no "Salvar", no editable field or cell, nothing written.
    void modeloDoPrograma()
    {
        abrir();
        escolher(kOrigem);
        QCOMPARE(editor()->lstModelos()->currentItem()->text(), kOrigem + QStringLiteral(" (do programa)"));
        QVERIFY(!editor()->btnSalvar()->isVisibleTo(editor()));
        QVERIFY(!editor()->edtNomeTipo()->isEnabled());
        QVERIFY(!editor()->spnLarguraMm()->isEnabled());
        TabelaElementos* tabela = editor()->tabela();
        QCOMPARE(tabela->rowCount(), 4);
        for (int l = 0; l < tabela->rowCount(); ++l)
            for (int c = 0; c < tabela->columnCount(); ++c)
                if (QTableWidgetItem* i = tabela->item(l, c)) {
                    const bool marcavel =
                        i->data(Qt::CheckStateRole).isValid() && (i->flags() & Qt::ItemIsUserCheckable);
                    QVERIFY2(!(i->flags() & Qt::ItemIsEditable) && !marcavel,
                             qPrintable(QStringLiteral("%1,%2").arg(l).arg(c)));
                }
        QSignalSpy alterados(editor(), &EditorModelos::modelosAlterados);
        editor()->btnSalvarClick();
        QVERIFY(!QDir(pasta()).exists());
        QCOMPARE(alterados.count(), 0);
        QVERIFY(mensagens().isEmpty());
    }

    // A shop's file that cannot be read is left out of the list, named with the reader's message; the
    // others are listed and editable.
    void arquivoDaLojaComErro()
    {
        QVERIFY(QDir().mkpath(pasta()));
        ModeloLayout loja = ModelosEmbutidos::conjunto().modelos().first().modelo;
        loja.tipos = {loja.tipos[0]};
        loja.tipos[0].nome = QStringLiteral("Balcão");
        QVERIFY(EscritorModelo::gravar(loja, pasta() + QStringLiteral("/Loja.json"), nullptr));
        QFile ruim(pasta() + QStringLiteral("/Ruim.json"));
        QVERIFY(ruim.open(QIODevice::WriteOnly));
        ruim.write(EscritorModelo::json(loja).replace("\"formato\": 1", "\"formato\": 1, \"cor\": 2"));
        ruim.close();
        // A Zebra type's name: left out here as in the window's type lists.
        ModeloLayout zebra = loja;
        zebra.tipos[0].nome = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
        QVERIFY(EscritorModelo::gravar(zebra, pasta() + QStringLiteral("/Zebra.json"), nullptr));

        abrir();
        QVERIFY(editor()->lblArquivosComErro()->isVisibleTo(editor()));
        QCOMPARE(editor()->lblArquivosComErro()->text(),
                 QStringLiteral(
                     "Deixados de fora da lista:\n%1/Ruim.json, linha 2, campo cor: campo desconhecido.\n"
                     "%1/Zebra.json, linha 7, campo tipos[0].nome: o tipo \"60 x 30 - Com Código "
                     "Barras - ZEBRA\" já é um tipo do programa.")
                     .arg(pasta()));
        escolher(QStringLiteral("Balcão"));
        QVERIFY(editor()->btnSalvar()->isVisibleTo(editor()));
        QVERIFY(editor()->edtNomeTipo()->isEnabled());
    }

    // A saved model's type renamed while records are of it: asked first, with their count; "Cancelar" writes
    // nothing and keeps the edit, "Renomear" saves. With no record of the old name nothing is asked.
    void renomearTipoUsado()
    {
        QVERIFY(QDir().mkpath(pasta()));
        ModeloLayout loja = ModelosEmbutidos::conjunto().modelos().first().modelo;
        loja.tipos = {loja.tipos[0]};
        loja.tipos[0].nome = QStringLiteral("Balcão");
        loja.definicao.classe = QStringLiteral("Loja");
        const QString arquivo = pasta() + QStringLiteral("/Loja.json");
        QVERIFY(EscritorModelo::gravar(loja, arquivo, nullptr));
        for (int id : {1, 2})
            m_janela->fb().execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, TIPO_ETQ, LOGO) "
                                                  "VALUES (?, 'B1', 'Azul', 'Balcão', 'N')"),
                                   {id});
        const auto nomeNoArquivo = [&arquivo] {
            return LeitorModelo::lerArquivo(arquivo).modelo->tipos[0].nome;
        };

        abrir();
        escolher(QStringLiteral("Balcão"));
        editor()->edtNomeTipo()->setText(QStringLiteral("Balcão Novo"));
        m_janela->dialogos.setProximaResposta(1); // "Cancelar"
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 1);
        QCOMPARE(
            mensagens()[0].texto,
            QStringLiteral("2 registros usam o tipo \"Balcão\". Com o novo nome \"Balcão Novo\", esses "
                           "registros ficarão sem modelo de etiqueta e nada será impresso para eles até que "
                           "recebam outro tipo.\r\n\r\nPara manter os dois tipos, use \"Duplicar\". "
                           "Deseja renomear assim mesmo?"));
        QCOMPARE(mensagens()[0].botoes, QStringList({"Renomear", "Cancelar"}));
        QCOMPARE(nomeNoArquivo(), QStringLiteral("Balcão"));
        QVERIFY(editor()->alterado());

        m_janela->dialogos.setProximaResposta(0); // "Renomear"
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 2);
        QCOMPARE(nomeNoArquivo(), QStringLiteral("Balcão Novo"));
        QVERIFY(!editor()->alterado());

        // No record is of "Balcão Novo": renamed again without a question.
        editor()->edtNomeTipo()->setText(QStringLiteral("Balcão 3"));
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 2);
        QCOMPARE(nomeNoArquivo(), QStringLiteral("Balcão 3"));
    }

    // Another copy of the program (or a hand) changed the shop's folder while the editor was open. A model
    // changed or removed on disk is not written over without asking; a new copy whose file name was taken
    // meanwhile goes to the next free name; a type name taken meanwhile refuses the save. Nothing of the
    // other's work is lost.
    void outraCopiaSalvou()
    {
        QVERIFY(QDir().mkpath(pasta()));
        const ModeloLayout loja = modeloDaLoja(QStringLiteral("Balcão"), QStringLiteral("Loja"));
        QCOMPARE(loja.definicao.paginaMm, QSizeF(60, 30));
        const QString arquivo = pasta() + QStringLiteral("/Loja.json");
        QVERIFY(EscritorModelo::gravar(loja, arquivo, nullptr));
        const auto larguraNoArquivo = [](const QString& f) {
            const LeitorModelo::Resultado r = LeitorModelo::lerArquivo(f);
            return r.ok() ? r.modelo->definicao.paginaMm.width() : -1.0;
        };

        abrir();
        escolher(QStringLiteral("Balcão"));
        editor()->spnLarguraMm()->setValue(70);
        ModeloLayout outra = loja;
        outra.definicao.paginaMm.setWidth(65);
        QVERIFY(EscritorModelo::gravar(outra, arquivo, nullptr));
        m_janela->dialogos.setProximaResposta(1); // "Cancelar"
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 1);
        QCOMPARE(mensagens()[0].texto,
                 QStringLiteral("O arquivo deste modelo foi alterado fora do editor depois que foi aberto aqui "
                                "(por outra cópia do Rotulim ou à mão):\n%1\r\n\r\nSalvar agora troca essas "
                                "alterações pelas deste editor. Deseja salvar assim mesmo?")
                     .arg(arquivo));
        QCOMPARE(mensagens()[0].botoes, QStringList({"Salvar por cima", "Cancelar"}));
        QCOMPARE(larguraNoArquivo(arquivo), 65.0);
        QVERIFY(editor()->alterado());
        m_janela->dialogos.setProximaResposta(0); // "Salvar por cima"
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 2);
        QCOMPARE(larguraNoArquivo(arquivo), 70.0);
        QVERIFY(!editor()->alterado());

        // Saved again, the file as this editor left it: nothing asked.
        editor()->spnLarguraMm()->setValue(72);
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 2);
        QCOMPARE(larguraNoArquivo(arquivo), 72.0);

        // Removed meanwhile: asked whether to write it again.
        editor()->spnLarguraMm()->setValue(74);
        QVERIFY(QFile::remove(arquivo));
        m_janela->dialogos.setProximaResposta(1);
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), 3);
        QVERIFY(mensagens()[2].texto.startsWith(
            QStringLiteral("O arquivo deste modelo foi removido fora do editor")));
        QCOMPARE(mensagens()[2].botoes, QStringList({"Salvar", "Cancelar"}));
        QVERIFY(!QFile::exists(arquivo));
        m_janela->dialogos.setProximaResposta(0);
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(larguraNoArquivo(arquivo), 74.0);

        // A copy whose file name another copy took meanwhile, under another type: both kept.
        duplicar(kOrigem, kCopia);
        QCOMPARE(editor()->arquivo(), pasta() + QStringLiteral("/60_x_30_Loja.json"));
        const ModeloLayout vizinho = modeloDaLoja(QStringLiteral("Vitrine"), QStringLiteral("60_x_30_Loja"));
        QVERIFY(EscritorModelo::gravar(vizinho, pasta() + QStringLiteral("/60_x_30_Loja.json"), nullptr));
        const qsizetype antes = mensagens().size();
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), antes);
        QCOMPARE(LeitorModelo::lerArquivo(pasta() + "/60_x_30_Loja.json").modelo->tipos[0].nome,
                 QStringLiteral("Vitrine"));
        const LeitorModelo::Resultado copia = LeitorModelo::lerArquivo(pasta() + "/60_x_30_Loja_2.json");
        QVERIFY2(copia.ok(), qPrintable(copia.erros.join(u'\n')));
        QCOMPARE(copia.modelo->tipos[0].nome, kCopia);
        QCOMPARE(copia.modelo->definicao.classe, QStringLiteral("60_x_30_Loja_2"));

        // A copy whose type name another copy took meanwhile: not saved, and told why.
        duplicar(kOrigem, QStringLiteral("Prateleira"));
        const ModeloLayout mesmoNome = modeloDaLoja(QStringLiteral("Prateleira"), QStringLiteral("Outra"));
        QVERIFY(EscritorModelo::gravar(mesmoNome, pasta() + QStringLiteral("/Outra.json"), nullptr));
        const QStringList antesDaRecusa = arquivos();
        clicarComoUsuario(editor()->btnSalvar());
        QCOMPARE(mensagens().size(), antes + 1);
        QVERIFY2(mensagens().last().texto.contains(
                     QStringLiteral("o tipo \"Prateleira\" já é de outro modelo (%1/Outra.json)").arg(pasta())),
                 qPrintable(mensagens().last().texto));
        QCOMPARE(arquivos(), antesDaRecusa);
        QVERIFY(editor()->alterado());
    }

    // The shop's folder changed by another copy of the program while the editor is open: the list follows
    // at once, or, while the model shown has unsaved changes, once they are discarded; the edit in
    // progress is never replaced under the user's hands.
    void listaSegueAPasta()
    {
        abrir();
        QVERIFY(editor()->lstModelos()->findItems(QStringLiteral("Balcão"), Qt::MatchStartsWith).isEmpty());
        QVERIFY(QDir().mkpath(pasta()));
        const ModeloLayout loja = modeloDaLoja(QStringLiteral("Balcão"), QStringLiteral("Loja"));
        QVERIFY(EscritorModelo::gravar(loja, pasta() + QStringLiteral("/Loja.json"), nullptr));
        QTRY_VERIFY(!editor()->lstModelos()->findItems(QStringLiteral("Balcão"), Qt::MatchStartsWith).isEmpty());

        escolher(QStringLiteral("Balcão"));
        editor()->spnLarguraMm()->setValue(70);
        const ModeloLayout vitrine = modeloDaLoja(QStringLiteral("Vitrine"), QStringLiteral("Vitrine"));
        QVERIFY(EscritorModelo::gravar(vitrine, pasta() + QStringLiteral("/Vitrine.json"), nullptr));
        // The main window's lists have it; the editor keeps the edit and its list as they were.
        QTRY_VERIFY(m_janela->detalhes()->cbbTipoEtiqueta()->findText(QStringLiteral("Vitrine")) >= 0);
        QVERIFY(editor()->lstModelos()->findItems(QStringLiteral("Vitrine"), Qt::MatchStartsWith).isEmpty());
        QVERIFY(editor()->alterado());
        QCOMPARE(editor()->modelo().definicao.paginaMm, QSizeF(70, 30));
        QCOMPARE(editor()->lstModelos()->currentItem()->text(), QStringLiteral("Balcão"));

        m_janela->dialogos.setProximaResposta(0); // "Descartar"
        escolher(kOrigem);
        QCOMPARE(mensagens().size(), 1);
        QVERIFY(!editor()->lstModelos()->findItems(QStringLiteral("Vitrine"), Qt::MatchStartsWith).isEmpty());
        QCOMPARE(editor()->lstModelos()->currentItem()->text(), kOrigem + QStringLiteral(" (do programa)"));
        QVERIFY(!editor()->alterado());
    }

    // Leaving with unsaved changes (closing the editor or the program, choosing another model) asks
    // first; kept, the editor stays as it was; discarded, nothing of them is on disk or shown again.
    void sairSemSalvar()
    {
        abrir();
        duplicar(kOrigem, kCopia);
        editor()->spnLarguraMm()->setValue(70);

        m_janela->dialogos.setProximaResposta(1); // "Continuar editando"
        QVERIFY(!editor()->close());
        QCOMPARE(mensagens().size(), 1);
        QCOMPARE(mensagens()[0].botoes, QStringList({"Descartar", "Continuar editando"}));
        QVERIFY(mensagens()[0].texto.contains(kCopia));
        QVERIFY(editor()->isVisible());
        QCOMPARE(editor()->modelo().definicao.paginaMm, QSizeF(70, 30));

        m_janela->dialogos.setProximaResposta(1);
        QVERIFY(!m_janela->janela->close()); // the program: asked too, and kept
        QCOMPARE(mensagens().size(), 2);
        QVERIFY(editor()->isVisible());

        m_janela->dialogos.setProximaResposta(1);
        escolher(kOrigem); // another model: asked too, and kept
        QCOMPARE(mensagens().size(), 3);
        QCOMPARE(editor()->lstModelos()->currentItem()->text(),
                 kCopia + QStringLiteral(" (cópia não salva)"));

        m_janela->dialogos.setProximaResposta(0); // "Descartar"
        QVERIFY(editor()->close());
        QVERIFY(!QDir(pasta()).exists());
        abrir();
        QVERIFY(editor()->lstModelos()->findItems(kCopia, Qt::MatchStartsWith).isEmpty());
        QVERIFY(!editor()->lblArquivosComErro()->isVisibleTo(editor()));
    }
};

ROTULIM_TESTE_GUI(TesteModelosEtiqueta)
#include "TesteModelosEtiqueta.moc"
