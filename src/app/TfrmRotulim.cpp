#include "app/TfrmRotulim.h"

#include "Versao.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaDetalhes.h"
#include "app/AbaListagem.h"
#include "app/EsperaAtiva.h"
#include "app/ExibirMensagem.h"
#include "app/GeracaoEtiquetas.h"
#include "app/LocalizarEditor.h"
#include "app/PainelBackup.h"
#include "app/PainelCalibracao.h"
#include "app/PainelImpressoraZebra.h"
#include "app/PainelLogo.h"
#include "app/Saida.h"
#include "app/ServicosInicio.h"
#include "app/TratadorErros.h"
#include "app/VigiaModelos.h"
#include "app/VisaoEtiqueta.h"
#include "data/Aparar.h"
#include "data/AtualizadorBanco.h"
#include "data/ErroConfiguracao.h"
#include "data/ExplicacaoErroBanco.h"
#include "data/FbError.h"
#include "data/FbNumeric.h"
#include "data/ModeloEtiquetas.h"
#include "data/Tamanhos.h"
#include "data/Tdm.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "services/ParametrosServico.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>

TfrmRotulim::TfrmRotulim(QWidget* parent) : QMainWindow(parent)
{
    montarJanela();
    // The window sees every key before the focused control.
    qApp->installEventFilter(this);
    FormCreate();
}

TfrmRotulim::~TfrmRotulim() = default;

void TfrmRotulim::montarJanela()
{
    setObjectName(QStringLiteral("frmRotulim"));
    setWindowTitle(QStringLiteral("Rotulim"));

    m_pgcDados = new QTabWidget(this);
    m_pgcDados->setObjectName(QStringLiteral("pgcDados"));
    m_listagem = new AbaListagem;
    m_detalhes = new AbaDetalhes;
    m_detalhes->setObjectName(QStringLiteral("tbsDetalhes"));
    m_configuracaoAba = new AbaConfiguracao;
    // A saved printer is what a later Zebra print finds in the configuration row.
    connect(m_configuracaoAba->impressoraZebra(), &PainelImpressoraZebra::impressoraSalva, this,
            [this](const QString& nome) { m_qryCONF.insert(QStringLiteral("IMP_ZEBRA"), nome); });
    // A model saved in the editor, or put into the shop's folder by another copy of the program or by
    // hand, is in every type list at once; a removed one is shown as missing.
    const auto recarregarModelos = [this] {
        CatalogoModelos::processo().recarregar();
        m_detalhes->atualizarTipos();
        m_configuracaoAba->calibracao()->atualizarTipos();
    };
    connect(m_configuracaoAba, &AbaConfiguracao::modelosAlterados, this, recarregarModelos);
    connect(new VigiaModelos(CatalogoModelos::processo().pasta(), this), &VigiaModelos::alterados, this,
            [this, recarregarModelos] {
                recarregarModelos();
                m_configuracaoAba->pastaDeModelosMudou();
            });
    m_pgcDados->addTab(m_listagem, QStringLiteral("Listagem"));
    m_pgcDados->addTab(m_detalhes, QStringLiteral("Detalhes"));
    m_pgcDados->addTab(m_configuracaoAba, QStringLiteral("Configuração"));
    m_pgcDados->setCurrentWidget(m_detalhes);
    setCentralWidget(m_pgcDados);
    m_logo = new PainelLogo(m_configuracaoAba->areaLogo());
    // The Zebra labels on "Detalhes" show the logo that prints.
    m_detalhes->definirLogo([this] { return m_logo->imagemLogo(); });
    connect(m_logo, &PainelLogo::logoMostrado, m_detalhes->visaoEtiqueta(), &VisaoEtiqueta::agendar);

    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    const struct
    {
        const char* nome;
        int largura;
        QString texto;
    } paineis[] = {
        // The version is compiled in; it is shown even when start-up stops early.
        {"pnlVersao", 300, QStringLiteral(ROTULIM_VERSAO)},
        {"pnlLivre", 200, QString()},
        {"pnlRodape", 500, QStringLiteral("Feito de coração nesse mundo caótico!")},
    };
    for (const auto& p : paineis) {
        auto* painel = new QLabel(p.texto, barra);
        painel->setObjectName(QString::fromLatin1(p.nome));
        painel->setFixedWidth(p.largura);
        barra->addWidget(painel);
    }

    resize(981, 646);
    if (QScreen* tela = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), tela->availableGeometry()));
}

void TfrmRotulim::FormCreate()
{
    if (!QFileInfo::exists(Configuracao::arquivo())) {
        ExibirMensagem(QStringLiteral("Erro!"), QStringLiteral("Erro Nivel 1"), {QStringLiteral("OK")}, 2);
        Saida::encerrar(0);
        return;
    }
    // An error stops the sequence where it happened; the user sees its message and the application still
    // opens, without what the remaining steps would have prepared.
    try {
        executarInicio();
    } catch (...) {
        TratadorErros::mostrar(std::current_exception());
    }
}

void TfrmRotulim::executarInicio()
{
    m_configuracao = Configuracao::ler(Configuracao::arquivo());
    m_credenciais = Credenciais::ler(Configuracao::pasta());
    // The installation's identity for the online services of the first show.
    m_codigoInstalacao = ObterCodigoInstalacao();

    if (!m_dm) {
        m_dm = std::make_unique<Tdm>();
        ligarRegistros();
    }
    // Without a database named nothing is attempted: an empty name would reach a server on this machine.
    if (Aparar(m_configuracao.pathBase).isEmpty())
        throw ErroConfiguracao(
            QStringLiteral("O arquivo %1 não indica o banco de dados: a chave PATH_BASE da "
                           "seção [ROTULIM] está ausente ou vazia. Corrija o arquivo e abra "
                           "o sistema de novo.")
                .arg(Configuracao::arquivo()));
    // Before the connection opens: a restore must stay possible when the database does not open.
    m_configuracaoAba->definirBanco(m_configuracao, m_credenciais, &m_dm->FB);
    EsperaAtiva::executar(QStringLiteral("Conectando ao banco de dados %1...").arg(m_configuracao.pathBase),
                          [this] { m_dm->abrirConexao(m_configuracao, m_credenciais); });

    InicializarTamanhos();
    try {
        AtualizadorBanco::AtualizarBancoIfNeeded(m_dm->FB);
        abrirConsultas();
    } catch (FbError& e) {
        if (e.explicacao().isEmpty())
            e.definirExplicacao(ExplicacaoErroBanco::aoLer(e, m_configuracao.pathBase));
        throw;
    }
    m_configuracaoAba->impressoraZebra()->selecionarNaAbertura(
        PainelImpressoraZebra::LerImpressoraZebraConfig(m_qryCONF));
    m_detalhes->CarregaFoto();
    const QVariant logo = m_qryCONF.value(QStringLiteral("LOGO"));
    m_logo->CarregaLogo(logo.isNull() ? std::nullopt : std::optional<QByteArray>(logo.toByteArray()));

    m_detalhes->habilitarBotoesRegistro(m_qryETQ->rowCount() > 0);
}

void TfrmRotulim::abrirConsultas()
{
    // The list starts empty; the user fills it by searching.
    m_qryETQ->abrirVazio();

    // The configuration row is kept in memory: an open cursor would hold a transaction for the whole run.
    m_qryCONF.clear();
    // The logo comes again, last, as the bytes stored: its column may be declared as text, and text would
    // be transliterated on the way. Only that last one is read.
    FbResultSet conf = m_dm->FB.query(
        QStringLiteral("select T.*, CAST(T.LOGO AS BLOB SUB_TYPE BINARY) AS LOGO from TBLCONFIG T"));
    if (conf.next()) {
        const int logo = conf.columnCount() - 1;
        for (int i = 0; i < conf.columnCount(); ++i)
            if (i == logo || conf.columnName(i) != QLatin1String("LOGO"))
                m_qryCONF.insert(conf.columnName(i), conf.value(i));
    }
    conf.close();
}

void TfrmRotulim::ligarRegistros()
{
    // One record list for the grid and the editors: its current row is the record being shown.
    m_qryETQ = std::make_unique<ModeloEtiquetas>(m_dm->FB);
    m_listagem->definirModelo(m_qryETQ.get());
    m_detalhes->definirModelo(m_qryETQ.get(), &m_dm->FB);
    m_logo->definirConexao(&m_dm->FB);
    connect(m_listagem, &AbaListagem::linhaAtualMudou, m_detalhes, &AbaDetalhes::mostrarLinha);
    connect(m_detalhes, &AbaDetalhes::linhaAtualDefinida, m_listagem, &AbaListagem::irParaLinha);
    connect(m_detalhes, &AbaDetalhes::edicaoMudou, m_listagem, &AbaListagem::definirEdicaoEmAberto);
    connect(m_listagem, &AbaListagem::pesquisaConcluida, m_detalhes, &AbaDetalhes::habilitarBotoesRegistro);
    connect(m_listagem, &AbaListagem::registroAberto, this, [this](int linha) {
        m_detalhes->mostrarLinha(linha);
        m_detalhes->abrirRegistro();
        m_pgcDados->setCurrentWidget(m_detalhes);
    });
    // A restore that failed and could not reopen the database: nothing read from it stays on screen.
    connect(m_configuracaoAba->backup(), &PainelBackup::conexaoPerdida, this, [this] {
        m_qryETQ->esvaziar();
        m_detalhes->CarregaFoto();
        m_detalhes->habilitarBotoesRegistro(false);
    });
    connect(m_logo, &PainelLogo::logoGravada, this,
            [this](const QByteArray& bytes) { m_qryCONF.insert(QStringLiteral("LOGO"), bytes); });
    ligarGeracao();
}

void TfrmRotulim::ligarGeracao()
{
    FonteGeracao fonte;
    fonte.tipoMostrado = [this] { return m_detalhes->tipoEtiqueta(); };
    fonte.registro = [this] { return RegistroEtiqueta::deColunas(m_detalhes->registroAtual()); };
    fonte.textoEditor = [this](const QString& nome) -> std::optional<QString> {
        if (auto* editor = qobject_cast<QLineEdit*>(localizarEditor(this, nome)))
            return editor->text();
        return std::nullopt;
    };
    fonte.imagens = [this] {
        return ImagensJanela{m_detalhes->imagemProduto(), m_detalhes->comImagem(), m_logo->imagemLogo()};
    };
    m_geracao = std::make_unique<GeracaoEtiquetas>(m_dm->FB, fonte, this);
    m_geracao->definirAvisoNumeros([this] { m_detalhes->visaoEtiqueta()->agendar(); });
    connect(m_detalhes->btnGera(), &QPushButton::clicked, this, [this] { m_geracao->GerarEtiquetas(); });
    connect(m_listagem, &AbaListagem::geracaoPedida, this, [this](const QVector<int>& linhas) {
        QVector<QVariant> ids;
        for (int linha : linhas)
            ids.append(m_qryETQ->valor(linha, QStringLiteral("ID")));
        m_geracao->gerarLote(ids);
    });
}

void TfrmRotulim::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (!m_mostrada) {
        m_mostrada = true;
        // The show event comes before the window is on the screen: the services, and the dialogs they may
        // open, wait until it is.
        QMetaObject::invokeMethod(this, &TfrmRotulim::FormShow, Qt::QueuedConnection);
    }
}

void TfrmRotulim::FormShow()
{
    // The shop's model files that could not be used are said once; the program goes on without them.
    const QStringList erros = CatalogoModelos::processo().atual()->erros;
    if (!erros.isEmpty())
        ExibirMensagem(
            QStringLiteral("Aviso"),
            QStringLiteral("Estes modelos de etiqueta da pasta %1 ficaram fora da lista de tipos:\r\n%2")
                .arg(QDir::toNativeSeparators(CatalogoModelos::processo().pasta()),
                     erros.join(QStringLiteral("\r\n"))),
            {QStringLiteral("OK")}, 1);
    ParametrosServico parametros;
    parametros.urlBaseApi = m_configuracao.urlBaseApi;
    parametros.chaveAplicacao = m_credenciais.chaveAplicacao;
    parametros.codigoInstalacao = m_codigoInstalacao;
    ServicosInicio::executar(parametros);
}

void TfrmRotulim::closeEvent(QCloseEvent* evento)
{
    if (FormCloseQuery())
        evento->accept();
    else
        evento->ignore();
}

bool TfrmRotulim::FormCloseQuery()
{
    if (!m_detalhes->operacaoEmAberto())
        return m_configuracaoAba->fecharEditorModelos();
    ExibirMensagem(QStringLiteral("Erro!"),
                   QStringLiteral("Sistema Rotulim tem operção em aberto, impossível ser fechado."),
                   {QStringLiteral("OK")}, 2);
    return false;
}

bool TfrmRotulim::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this)
        return FormKeyDown(static_cast<QKeyEvent*>(evento));
    return QMainWindow::eventFilter(objeto, evento);
}

bool TfrmRotulim::FormKeyDown(QKeyEvent* evento)
{
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
        return false;
    // Enter works as Tab: no control receives it.
    focusNextChild();
    return true;
}
