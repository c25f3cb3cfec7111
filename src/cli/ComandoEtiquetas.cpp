/*
 * Runs the rotulim-etiquetas command: it parses the options, finds the ETQ records asked for,
 * expands them into a label job and writes it as a PDF, PNG pages, a ZPL file or a print job.
 * executar wraps rodar and turns any ErroComando or FbError into one line on the error stream plus
 * an exit code. The order in rodar matters: the arguments and the output are checked before the
 * database is opened, records are read and numbers issued and committed before anything is
 * written, and the connection is closed before the output. Every failure throws through falhar, so
 * the first check that fails ends the run.
 */
#include "cli/ComandoEtiquetas.h"

#include "Versao.h"
#include "cli/ConferenciaSaida.h"
#include "cli/ErroComando.h"
#include "data/Aparar.h"
#include "data/AtualizadorBanco.h"
#include "data/CamposParaBloco.h"
#include "data/Configuracao.h"
#include "data/Credenciais.h"
#include "data/ErroConfiguracao.h"
#include "data/ExplicacaoErroBanco.h"
#include "data/FbError.h"
#include "data/Tamanhos.h"
#include "data/Tdm.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/ErroEtiqueta.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/LoteEtiquetas.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "layouts/engine/VerificacaoCodigos.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "printing/ArquivoRaw.h"
#include "printing/CalibracaoImpressoras.h"
#include "printing/ImpressoraCups.h"
#include "zebra/ImprimirEtiquetasZebra.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The resolution of a PDF file as the preview's printer writes it.
constexpr int kResolucaoPdf = 1200;
// Larger jobs are asked in the window ("Gerar N etiquetas?"); here they need --sim.
constexpr qint64 kPerguntarAcimaDe = 10000;

// One command-line option: its names, its help text and, when not empty, the name of the value it
// takes; an empty valor makes it a flag.
struct Opcao
{
    QStringList nomes;
    QString descricao;
    QString valor;
};

// The options in the order the help lists them, built once and shared by the parser and ajuda.
const QVector<Opcao>& opcoes()
{
    static const QVector<Opcao> lista = {
        {{QStringLiteral("ref")},
         QStringLiteral("Referência do registro (repita para juntar vários num só trabalho)."),
         QStringLiteral("REF")},
        {{QStringLiteral("cor")},
         QStringLiteral(
             "Cor do registro, quando a referência tem mais de uma (uma para todas, ou uma por --ref)."),
         QStringLiteral("COR")},
        {{QStringLiteral("quantidades")},
         QStringLiteral(
             "Quantidades por tamanho, por exemplo \"37=2,38=1,P=4\"; sem esta opção, as do registro."),
         QStringLiteral("LISTA")},
        {{QStringLiteral("pdf")},
         QStringLiteral("Grava as etiquetas num arquivo PDF."),
         QStringLiteral("ARQ")},
        {{QStringLiteral("png")},
         QStringLiteral("Grava uma imagem PNG por página na pasta (pagina-0001.png ...)."),
         QStringLiteral("PASTA")},
        {{QStringLiteral("dpi")},
         QStringLiteral("Resolução das imagens de --png (padrão 203)."),
         QStringLiteral("N")},
        {{QStringLiteral("zpl")},
         QStringLiteral("Grava o programa ZPL dos tipos da Zebra num arquivo."),
         QStringLiteral("ARQ")},
        {{QStringLiteral("imprimir")},
         QStringLiteral("Envia as etiquetas para a fila de impressão."),
         QStringLiteral("FILA")},
        {{QStringLiteral("sim")},
         QStringLiteral("Confirma um trabalho de mais de 10.000 etiquetas (a pergunta da janela)."),
         {}},
        {{QStringLiteral("imprimir-assim-mesmo")},
         QStringLiteral("Grava ou imprime mesmo com um código de barras que não pôde ser lido de volta."),
         {}},
        {{QStringLiteral("json")}, QStringLiteral("Escreve um resumo em JSON na saída padrão."), {}},
        {{QStringLiteral("listar-tipos")}, QStringLiteral("Lista os tipos de etiqueta."), {}},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda."), {}},
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Mostra a versão."), {}},
    };
    return lista;
}

// Every failure leaves by exception with its exit code; executar catches it.
[[noreturn]] void falhar(int codigo, const QString& mensagem)
{
    throw ErroComando{codigo, mensagem};
}

QString numeroBrasil(qint64 n)
{
    // Numbers in messages use Brazilian grouping, so 10000 is written 10.000.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

// A name without its accents ("Único" and "Unico" are one size to whoever types it).
QString semAcentos(const QString& texto)
{
    QString simples;
    // Normalization form D splits an accented letter into its base and a combining mark; dropping
    // the nonspacing marks turns "Único" into "Unico".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            simples += c;
    return simples;
}

// A size as the user names it: its label ("37", "P", "33/34", "U") or its caption ("Único"), in any case,
// with or without the accent.
int posicaoTamanho(const QString& nome)
{
    const QString simples = semAcentos(nome);
    for (size_t i = 0; i < Tamanhos.size(); ++i) {
        QString legenda = CatalogoTamanhos::legenda(Tamanhos[i]);
        legenda.chop(1);
        // The accent-free input matches the size's label or its caption shortened by one
        // character, ignoring case; the first size that matches wins, and -1 means none did.
        if (simples.compare(Tamanhos[i].rotulo, Qt::CaseInsensitive) == 0 ||
            simples.compare(semAcentos(legenda), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariantMap linhaAtual(const FbResultSet& rs)
{
    QVariantMap colunas;
    // Blob columns are left out, so each row holds only plain values.
    for (int i = 0; i < rs.columnCount(); ++i)
        if (!rs.isBlob(i))
            colunas.insert(rs.columnName(i), rs.value(i));
    return colunas;
}

} // namespace

ComandoEtiquetas::ComandoEtiquetas(QTextStream& saida, QTextStream& erros) : m_saida(saida), m_erros(erros) {}

int ComandoEtiquetas::executar(const QStringList& argumentos)
{
    ErroComando erro{ErroSaida, {}};
    try {
        return rodar(argumentos);
    } catch (const ErroComando& e) {
        erro = e;
    } catch (const FbError& e) {
        // Database errors become ErroBanco with a readable explanation.
        erro = {ErroBanco, textoErroBanco(e)};
    }
    QString linha = erro.mensagem;
    // Line breaks become spaces and runs of blanks are squeezed, so each message is a single line
    // after the program name.
    linha.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_erros << "rotulim-etiquetas: " << linha.simplified() << Qt::endl;
    return erro.codigo;
}

QString ComandoEtiquetas::textoErroBanco(const FbError& erro) const
{
    // The explanation is chosen in order: the error's own, one worked out from the error and the
    // database path, then a generic one naming the path; the driver's message follows as the
    // technical detail.
    QString explicacao = erro.explicacao();
    if (explicacao.isEmpty())
        explicacao = ExplicacaoErroBanco::aoLer(erro, m_banco);
    if (explicacao.isEmpty())
        explicacao = QStringLiteral("Erro no banco de dados %1.").arg(m_banco);
    return explicacao + QStringLiteral(" Detalhe técnico: ") + erro.message();
}

int ComandoEtiquetas::rodar(const QStringList& argumentos)
{
    // The size table is filled before anything else, since --quantidades and the stored quantities
    // are matched against it.
    InicializarTamanhos();
    QCommandLineParser analisador;
    for (const Opcao& o : opcoes())
        analisador.addOption(QCommandLineOption(o.nomes, o.descricao, o.valor));
    // parse fails on an unknown option or on one missing its value; the first unknown name is
    // reported, otherwise the missing value.
    if (!analisador.parse(argumentos)) {
        if (!analisador.unknownOptionNames().isEmpty())
            falhar(ErroArgumentos, QStringLiteral("Opção desconhecida: %1 (veja --help).")
                                       .arg(analisador.unknownOptionNames().first()));
        falhar(ErroArgumentos, QStringLiteral("Falta o valor de uma opção (veja --help)."));
    }
    if (!analisador.positionalArguments().isEmpty())
        falhar(ErroArgumentos, QStringLiteral("Argumento não reconhecido: %1 (veja --help).")
                                   .arg(analisador.positionalArguments().first()));
    // Help and version answer before the models, the calibration or the database are touched.
    if (analisador.isSet(QStringLiteral("help"))) {
        ajuda();
        return Ok;
    }
    if (analisador.isSet(QStringLiteral("version"))) {
        m_saida << "rotulim-etiquetas " << ROTULIM_VERSAO << Qt::endl;
        return Ok;
    }
    // A shop's model that cannot be used is left out of the types; the others still print.
    for (const QString& erro : CatalogoModelos::processo().atual()->erros)
        m_erros << "rotulim-etiquetas: aviso: modelo deixado de fora: " << erro << Qt::endl;
    // The types are listed after the model warnings and without a database.
    if (analisador.isSet(QStringLiteral("listar-tipos"))) {
        for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos())
            m_saida << GeradorEtiquetas::tipoLimpo(t.nome) << Qt::endl;
        return Ok;
    }
    // Both calls may stop the run before any database work begins.
    lerArgumentos(analisador);
    conferirSaida();
    // A calibration file edited by hand is read as the window reads it, and said the same way.
    if (m_destino == Destino::Imprimir || m_destino == Destino::Pdf)
        for (const QString& aviso : CalibracaoImpressoras().avisos())
            m_erros << "rotulim-etiquetas: aviso: " << aviso << Qt::endl;

    Tdm dm;
    // Opened with the transaction in which the records and the logo are read, and the numbers issued.
    conectar(dm);
    const QVector<Registro> registros = procurarTodos(dm.FB);
    // Every record must share one type, so the first record's type stands for the whole job.
    conferirTipos(registros);
    const QString tipo = registros.first().tipo;
    const bool zebra = TiposEtiqueta::procurar(tipo)->zebra();

    // Expanded as "Gerar Etiquetas" on the list does, each record with its own picture, from the rows
    // just read.
    LoteEtiquetas lote(dm.FB);
    QVector<QVariantMap> linhas;
    for (const Registro& r : registros)
        linhas << r.colunas;
    try {
        // Database errors pass through unchanged for executar to explain; any other standard
        // exception becomes ErroBanco.
        lote.usar(linhas, quantidadesPedidas());
    } catch (const FbError&) {
        throw;
    } catch (const std::exception& e) {
        falhar(ErroBanco, QString::fromStdString(e.what()));
    }
    // The batch is checked for missing, excessive or unconfirmed quantities before the logo is
    // read or any number is issued.
    conferirQuantidades(registros, lote);
    // Read in the job's transaction, and only when its labels show it.
    const QImage logo = zebra ? logoZebra(dm.FB) : QImage();
    // A Zebra job gets the logo already checked; a page job loads the configured logo only when
    // one of its labels needs it.
    if (zebra)
        lote.definirLogo(logo);
    else if (lote.precisaLogo())
        lote.definirLogo(LoteEtiquetas::logoDaConfiguracao(dm.FB));
    // The pages wait in a file of their own until they are whole.
    if (!zebra && m_destino == Destino::Imprimir)
        ConferenciaSaida::pasta(QDir::tempPath());

    try {
        // The numbers are issued and committed before the labels are generated with today's date;
        // a failure before the commit leaves the transaction uncommitted.
        lote.emitirNaTransacaoAtual();
        lote.emitirNumeros();
        dm.FB.commit();
        lote.gerar(QDate::currentDate());
    } catch (const FbError&) {
        throw;
    } catch (const std::exception& e) {
        falhar(ErroBanco, QString::fromStdString(e.what()));
    }
    // An empty list of outputs means there is nothing to generate, reported as a record error.
    if (lote.saidas().isEmpty())
        falhar(ErroRegistro, QStringLiteral("Nada encontrado para gerar etiqueta"));
    // Only the first output is written.
    const LoteEtiquetas::Saida& saida = lote.saidas().first();
    // Everything is read and every number issued: the database is free while the labels are written.
    dm.FB.close();
    if (zebra) {
        gerarZebra(saida.zebra, logo, saida.comCodigoBarras);
    } else {
        // Unless --imprimir-assim-mesmo is given, every barcode on the pages must read back at the
        // output's DPI before anything is written.
        if (!m_imprimirAssimMesmo)
            conferirLeitura(*saida.pagina);
        gerarPaginas(*saida.pagina);
    }
    // The stopped-queue warning is given only once the job has been taken.
    if (!m_avisoFila.isEmpty())
        m_erros << "rotulim-etiquetas: aviso: " << m_avisoFila << Qt::endl;

    if (m_json) {
        // The label count is the number of Zebra lines or of the page job's lines.
        const qint64 etiquetas = zebra ? saida.zebra.size() : saida.pagina->linhas().size();
        const QJsonObject resumo{{QStringLiteral("registros"), registros.size()},
                                 {QStringLiteral("etiquetas"), etiquetas},
                                 {QStringLiteral("numerosEmitidos"), lote.numerosEmitidos()},
                                 {QStringLiteral("saida"), m_alvo}};
        // The summary is one line of compact JSON.
        m_saida << QString::fromUtf8(QJsonDocument(resumo).toJson(QJsonDocument::Compact)) << Qt::endl;
    }
    return Ok;
}

void ComandoEtiquetas::lerArgumentos(const QCommandLineParser& analisador)
{
    // References are trimmed and blank ones dropped; at least one must remain.
    for (const QString& ref : analisador.values(QStringLiteral("ref")))
        m_refs << Aparar(ref);
    m_refs.removeAll(QString());
    if (m_refs.isEmpty())
        falhar(ErroArgumentos, QStringLiteral("Informe a referência com --ref (veja --help)."));
    m_cores = analisador.values(QStringLiteral("cor"));
    // Colours are either none, one for every reference, or one per reference in the same order.
    if (m_cores.size() > 1 && m_cores.size() != m_refs.size())
        falhar(ErroArgumentos,
               QStringLiteral("Informe uma --cor para todas as referências ou uma para cada --ref."));

    const std::pair<const char*, Destino> destinos[] = {
        {"pdf", Destino::Pdf}, {"png", Destino::Png}, {"zpl", Destino::Zpl}, {"imprimir", Destino::Imprimir}};
    // Each output option that is set is counted; exactly one must be, and its value becomes the
    // target.
    int escolhidos = 0;
    for (const auto& [nome, destino] : destinos) {
        if (!analisador.isSet(QLatin1String(nome)))
            continue;
        ++escolhidos;
        m_destino = destino;
        m_alvo = analisador.value(QLatin1String(nome));
    }
    if (escolhidos != 1)
        falhar(ErroArgumentos, QStringLiteral("Escolha uma saída: --pdf, --png, --zpl ou --imprimir."));
    if (Aparar(m_alvo).isEmpty())
        falhar(ErroArgumentos,
               QStringLiteral("A saída escolhida precisa de um nome de arquivo, pasta ou fila."));
    // --dpi is parsed first and checked after: it is refused without --png and outside 72 to 1200.
    if (analisador.isSet(QStringLiteral("dpi"))) {
        bool ok = false;
        m_dpi = analisador.value(QStringLiteral("dpi")).toInt(&ok);
        if (m_destino != Destino::Png)
            falhar(ErroArgumentos, QStringLiteral("--dpi vale só com --png."));
        if (!ok || m_dpi < 72 || m_dpi > 1200)
            falhar(ErroArgumentos, QStringLiteral("--dpi precisa ser um número inteiro de 72 a 1200."));
    }
    if (analisador.isSet(QStringLiteral("quantidades")))
        lerQuantidades(analisador.value(QStringLiteral("quantidades")));
    m_json = analisador.isSet(QStringLiteral("json"));
    m_sim = analisador.isSet(QStringLiteral("sim"));
    m_imprimirAssimMesmo = analisador.isSet(QStringLiteral("imprimir-assim-mesmo"));
}

void ComandoEtiquetas::lerQuantidades(const QString& texto)
{
    // emplace records that quantities were given, even when every size named is 0, so the stored
    // quantities are not used.
    m_quantidades.emplace();
    // Empty items are skipped, and a text of only commas and blanks is refused.
    const QStringList itens = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (std::all_of(itens.begin(), itens.end(), [](const QString& i) { return Aparar(i).isEmpty(); }))
        falhar(ErroArgumentos, QStringLiteral("--quantidades está vazio: informe tamanho=quantidade, como "
                                              "\"37=2,38=1,P=4\"."));
    for (const QString& item : itens) {
        // Each item needs exactly one '=': "37=2" means size 37 with 2 labels, while "37" or
        // "37=2=3" is refused as invalid.
        const QStringList partes = item.split(QLatin1Char('='));
        bool ok = false;
        const int quantidade = partes.size() == 2 ? Aparar(partes[1]).toInt(&ok) : 0;
        if (!ok || quantidade < 0)
            falhar(ErroArgumentos, QStringLiteral("Quantidade inválida em --quantidades: %1").arg(item));
        if (quantidade > kMaximoPorTamanho)
            falhar(ErroArgumentos, QStringLiteral("Quantidade acima de %1 em --quantidades: %2")
                                       .arg(numeroBrasil(kMaximoPorTamanho), item));
        // Sizes are matched by label or caption, so naming one size twice, even once by each name,
        // counts as a repeat.
        const int posicao = posicaoTamanho(Aparar(partes[0]));
        if (posicao < 0)
            falhar(ErroArgumentos,
                   QStringLiteral("Tamanho desconhecido em --quantidades: %1").arg(Aparar(partes[0])));
        // The quantity is kept as text under the size's label, the key quantidadesPedidas looks
        // up.
        const QString rotulo = Tamanhos[size_t(posicao)].rotulo;
        if (m_quantidades->count(rotulo))
            falhar(ErroArgumentos, QStringLiteral("Tamanho repetido em --quantidades: %1").arg(rotulo));
        (*m_quantidades)[rotulo] = QString::number(quantidade);
    }
}

void ComandoEtiquetas::conectar(Tdm& dm)
{
    const QString arquivo = Configuracao::arquivo();
    // A missing configuration file is reported by its path before any reading.
    if (!QFileInfo::exists(arquivo))
        falhar(ErroBanco, QStringLiteral("Arquivo de configuração não encontrado: %1").arg(arquivo));
    try {
        const Configuracao configuracao = Configuracao::ler(arquivo);
        const Credenciais credenciais = Credenciais::ler(Configuracao::pasta());
        // m_banco is set before the path check, so later database messages can name the database.
        m_banco = configuracao.pathBase;
        if (Aparar(configuracao.pathBase).isEmpty())
            falhar(ErroBanco, QStringLiteral("O arquivo %1 não indica o banco de dados: a chave PATH_BASE da "
                                             "seção [ROTULIM] está ausente ou vazia.")
                                  .arg(arquivo));
        // Opened and brought up to date as the window does at start. The check for missing columns
        // already runs in the transaction of the whole job: over a network every start and end of one
        // is a wait for the server. It waits for the configuration row as the issue of numbers does.
        dm.abrirConexao(configuracao, credenciais);
        const unsigned espera = unsigned(EmissorCodigoBarras::kEsperaPadrao.count());
        dm.FB.startTransaction(espera);
        // When columns are pending, the open transaction is rolled back, the update runs on its
        // own, and a new transaction with the same wait begins.
        if (!AtualizadorBanco::pendentes(dm.FB).isEmpty()) {
            // A database of an older version: its columns are added in transactions of their own.
            dm.FB.rollback();
            AtualizadorBanco::AtualizarBancoIfNeeded(dm.FB);
            dm.FB.startTransaction(espera);
        }
    } catch (const ErroComando&) {
        throw;
    } catch (const FbError&) {
        throw;
    } catch (const std::exception& e) {
        falhar(ErroBanco, QString::fromStdString(e.what()));
    }
}

void ComandoEtiquetas::conferirSaida()
{
    switch (m_destino) {
    case Destino::Pdf:
    case Destino::Zpl:
        // The target file, or the PNG folder, is checked before the database is opened.
        ConferenciaSaida::arquivo(m_alvo);
        return;
    case Destino::Png:
        ConferenciaSaida::pastaPaginas(m_alvo);
        return;
    case Destino::Imprimir: {
        // The spooler is asked about the queue itself: a spooler that is not running is told as such,
        // not as a queue that does not exist. Anything else it answers is left to the send, which
        // reports it.
        const SituacaoFila situacao = ImpressoraCups().situacao(m_alvo);
        // The job is refused only when the queue is known not to take it; an unknown state goes
        // ahead.
        if (!situacao.aceita() && situacao.estado != SituacaoFila::Estado::Desconhecida)
            falhar(ErroSaida, situacao.mensagem(m_alvo));
        // A stopped queue takes the job, which then waits there: said once the job is taken.
        if (situacao.estado == SituacaoFila::Estado::Parada)
            m_avisoFila = situacao.mensagem(m_alvo);
        return;
    }
    }
}

ComandoEtiquetas::Registro ComandoEtiquetas::procurar(FbConnection& conexao, const QString& ref,
                                                      const QString& cor)
{
    // The texts go as parameters; blanks at the ends of the columns do not count.
    QString sql = QStringLiteral("SELECT * FROM ETQ WHERE TRIM(REF) = CAST(? AS VARCHAR(8191))");
    QVariantList parametros{ref};
    const QString corPedida = Aparar(cor);
    if (!corPedida.isEmpty()) {
        // The colour matches trimmed and ignoring case; ordering by COR then ID gives escolher a
        // fixed order for its list of colours.
        sql += QStringLiteral(" AND UPPER(TRIM(COR)) = UPPER(CAST(? AS VARCHAR(8191)))");
        parametros << corPedida;
    }
    QVector<QVariantMap> achados;
    try {
        FbResultSet rs = conexao.query(sql + QStringLiteral(" ORDER BY COR, ID"), parametros);
        while (rs.next())
            achados.append(linhaAtual(rs));
    } catch (const FbError&) {
        throw;
    } catch (const std::exception& e) {
        falhar(ErroBanco, QString::fromStdString(e.what()));
    }
    return escolher(ref, corPedida, achados);
}

QVector<ComandoEtiquetas::Registro> ComandoEtiquetas::procurarTodos(FbConnection& conexao)
{
    // One colour applies to every reference; otherwise the i-th is used, and value(i) gives an
    // empty colour when none was given.
    const auto corDe = [this](qsizetype i) { return m_cores.size() == 1 ? m_cores[0] : m_cores.value(i); };
    // Several references are looked up together: one statement finds the records of all of them (as
    // procurar() finds each one's), one more reads them. A text longer than the statement takes is
    // looked up alone.
    bool juntos = m_refs.size() > 1;
    CamposParaBloco pedidos;
    for (qsizetype i = 0; i < m_refs.size() && juntos; ++i) {
        for (const QString& campo : {m_refs[i], Aparar(corDe(i))}) {
            juntos = juntos && CamposParaBloco::cabe(campo);
            if (juntos)
                pedidos.acrescentar(campo);
        }
    }
    QVector<Registro> registros;
    if (!juntos) {
        for (qsizetype i = 0; i < m_refs.size(); ++i)
            registros.append(procurar(conexao, m_refs[i], corDe(i)));
        return registros;
    }
    // idsDe[k] gathers the IDs found for the k-th reference, k being the K the block returns.
    QVector<QVector<qint64>> idsDe(m_refs.size());
    QHash<qint64, QVariantMap> linhas;
    try {
        FbResultSet rs = conexao.query(
            QStringLiteral(R"(EXECUTE BLOCK (PEDIDOS %1 = ?)
RETURNS (K INTEGER, ID TYPE OF COLUMN ETQ.ID)
AS
%2DECLARE R8 VARCHAR(333) CHARACTER SET UTF8;
DECLARE C8 VARCHAR(333) CHARACTER SET UTF8;
DECLARE R VARCHAR(333);
DECLARE C VARCHAR(333);
DECLARE WR VARCHAR(333) CHARACTER SET WIN1252;
DECLARE WC VARCHAR(333) CHARACTER SET WIN1252;
DECLARE NENHUM SMALLINT;
BEGIN
  SELECT IIF(COALESCE(TRIM(RDB$CHARACTER_SET_NAME), 'NONE') = 'NONE', 1, 0) FROM RDB$DATABASE INTO NENHUM;
%3  K = 0;
  WHILE (%4) DO
  BEGIN
%5%6%7    IF (NENHUM = 1) THEN
    BEGIN
      -- WIN1252 bytes, as the client sends a parameter of a column of character set NONE; compared
      -- in that character set on both sides, so an accented colour matches whatever its case.
      WR = R8;
      WC = C8;
      IF (WC = '') THEN
        FOR SELECT ID FROM ETQ WHERE TRIM(REF) = :WR ORDER BY COR, ID INTO :ID DO
          SUSPEND;
      ELSE
        FOR SELECT ID FROM ETQ WHERE TRIM(REF) = :WR
            AND UPPER(TRIM(CAST(COR AS VARCHAR(333) CHARACTER SET WIN1252))) = UPPER(:WC)
            ORDER BY COR, ID INTO :ID DO
          SUSPEND;
    END
    ELSE
    BEGIN
      R = R8;
      C = C8;
      IF (C = '') THEN
        FOR SELECT ID FROM ETQ WHERE TRIM(REF) = :R ORDER BY COR, ID INTO :ID DO
          SUSPEND;
      ELSE
        FOR SELECT ID FROM ETQ WHERE TRIM(REF) = :R AND UPPER(TRIM(COR)) = UPPER(:C) ORDER BY COR, ID INTO :ID DO
          SUSPEND;
    END
    K = K + 1;
  END
END)")
                .arg(pedidos.tipoParametro(), CamposParaBloco::declaracoes(), CamposParaBloco::inicio(),
                     CamposParaBloco::haMais(), CamposParaBloco::encherJanela(),
                     CamposParaBloco::ler(QStringLiteral("R8")), CamposParaBloco::ler(QStringLiteral("C8"))),
            {pedidos.texto()});
        // Each row is a pair (K, ID): one match for the K-th request.
        while (rs.next())
            idsDe[rs.value(0).toInt()].append(rs.value(1).toLongLong());
        rs.close();
        // The rows, a thousand at a time (the server takes no more in one list).
        QVector<qint64> ids;
        // The IDs are gathered without repeats, so a record asked for twice is read once.
        for (const QVector<qint64>& d : idsDe)
            for (qint64 id : d)
                if (!ids.contains(id))
                    ids.append(id);
        constexpr qsizetype kPorVez = 1000;
        // For example, 2500 IDs are read in 3 queries of 1000, 1000 and 500 placeholders.
        for (qsizetype inicio = 0; inicio < ids.size(); inicio += kPorVez) {
            const QVector<qint64> parte = ids.mid(inicio, kPorVez);
            QVariantList parametros;
            for (qint64 id : parte)
                parametros << id;
            QStringList marcas(parte.size(), QStringLiteral("?"));
            FbResultSet linhasRs = conexao.query(
                QStringLiteral("SELECT * FROM ETQ WHERE ID IN (%1)").arg(marcas.join(QLatin1Char(','))),
                parametros);
            while (linhasRs.next()) {
                const QVariantMap colunas = linhaAtual(linhasRs);
                // Rows are indexed by ID, so each reference takes its own in the block's order.
                linhas.insert(colunas.value(QStringLiteral("ID")).toLongLong(), colunas);
            }
        }
    } catch (const FbError&) {
        throw;
    } catch (const std::exception& e) {
        falhar(ErroBanco, QString::fromStdString(e.what()));
    }
    for (qsizetype i = 0; i < m_refs.size(); ++i) {
        QVector<QVariantMap> achados;
        // A record deleted meanwhile by another computer is simply not there any more.
        for (qint64 id : idsDe[i])
            if (linhas.contains(id))
                achados.append(linhas.value(id));
        registros.append(escolher(m_refs[i], Aparar(corDe(i)), achados));
    }
    return registros;
}

ComandoEtiquetas::Registro ComandoEtiquetas::escolher(const QString& ref, const QString& corPedida,
                                                      const QVector<QVariantMap>& achados)
{
    // Exactly one record must match: none gives a not-found message, with or without the colour;
    // several list their colours, or give their count when a colour was already given.
    if (achados.isEmpty())
        falhar(ErroRegistro,
               corPedida.isEmpty()
                   ? QStringLiteral("Referência não encontrada: %1").arg(ref)
                   : QStringLiteral("Referência %1 na cor %2 não encontrada.").arg(ref, corPedida));
    if (achados.size() > 1) {
        QStringList cores;
        for (const QVariantMap& a : achados)
            cores << Aparar(a.value(QStringLiteral("COR")).toString());
        if (corPedida.isEmpty())
            falhar(ErroRegistro,
                   QStringLiteral("A referência %1 tem mais de um registro; escolha a cor com --cor: %2")
                       .arg(ref, cores.join(QStringLiteral(", "))));
        falhar(ErroRegistro, QStringLiteral("A referência %1 na cor %2 tem %3 registros.")
                                 .arg(ref, corPedida)
                                 .arg(achados.size()));
    }
    Registro r;
    r.colunas = achados.first();
    r.registro = RegistroEtiqueta::deColunas(r.colunas);
    // The type is cleaned with tipoLimpo, the same form --listar-tipos prints.
    r.tipo = GeradorEtiquetas::tipoLimpo(r.colunas.value(QStringLiteral("TIPO_ETQ")).toString());
    return r;
}

void ComandoEtiquetas::conferirTipos(const QVector<Registro>& registros) const
{
    const QString& tipo = registros.first().tipo;
    for (const Registro& r : registros) {
        if (!TiposEtiqueta::procurar(r.tipo)) {
            // An empty type is reported as not valid; a non-empty one that no type matches gets
            // the model catalogue's missing-model message.
            if (r.tipo.isEmpty())
                falhar(ErroRegistro,
                       QStringLiteral("A referência %1 não tem um tipo de etiqueta válido: \"%2\".")
                           .arg(Aparar(r.registro.REF), r.tipo));
            // A type no model gives any longer: its file was removed from the shop's folder.
            falhar(ErroRegistro, QStringLiteral("A referência %1: %2")
                                     .arg(Aparar(r.registro.REF), CatalogoModelos::mensagemAusente(r.tipo)));
        }
        // Records of different types are refused together, naming the first type and the differing
        // one.
        if (r.tipo != tipo)
            falhar(ErroArgumentos,
                   QStringLiteral(
                       "As referências usam tipos de etiqueta diferentes (%1 e %2): gere uma de cada vez.")
                       .arg(tipo, r.tipo));
    }
    // Zebra types go only to ZPL or to a queue; page types only to PDF, PNG or a queue.
    const bool zebra = TiposEtiqueta::procurar(tipo)->zebra();
    if (zebra && (m_destino == Destino::Pdf || m_destino == Destino::Png))
        falhar(ErroArgumentos,
               QStringLiteral("O tipo %1 é impresso pela Zebra: use --zpl ou --imprimir.").arg(tipo));
    if (!zebra && m_destino == Destino::Zpl)
        falhar(ErroArgumentos,
               QStringLiteral("O tipo %1 não é da Zebra: use --pdf, --png ou --imprimir.").arg(tipo));
}

std::optional<GeradorEtiquetas::TextosQuantidade> ComandoEtiquetas::quantidadesPedidas() const
{
    // Without --quantidades, nullopt leaves each record's own quantities.
    if (!m_quantidades)
        return std::nullopt;
    GeradorEtiquetas::TextosQuantidade textos;
    // Sizes not named stay empty in the text array.
    for (size_t i = 0; i < Tamanhos.size(); ++i) {
        const auto q = m_quantidades->find(Tamanhos[i].rotulo);
        if (q != m_quantidades->end())
            textos[i] = q->second;
    }
    return textos;
}

void ComandoEtiquetas::conferirQuantidades(const QVector<Registro>& registros,
                                           const LoteEtiquetas& lote) const
{
    // Records whose quantities give no labels are named together in one message.
    if (!lote.semQuantidade().isEmpty())
        falhar(ErroRegistro, QStringLiteral("Nada encontrado para gerar etiqueta: sem quantidade em %1.")
                                 .arg(lote.semQuantidade().join(QStringLiteral(", "))));
    // Stored quantities the editors would not have taken (the given ones were checked as read).
    if (!m_quantidades) {
        for (const Registro& r : registros) {
            const GeradorEtiquetas::TextosQuantidade guardadas =
                LoteEtiquetas::quantidadesGuardadas(r.colunas);
            // Each stored quantity over the maximum per size is refused, naming the reference, the
            // count and the size.
            for (size_t i = 0; i < Tamanhos.size(); ++i)
                if (GeradorEtiquetas::quantidade(guardadas[i]) > kMaximoPorTamanho)
                    falhar(ErroRegistro,
                           QStringLiteral(
                               "A referência %1 tem %2 etiquetas no tamanho %3: o máximo por tamanho é %4.")
                               .arg(Aparar(r.registro.REF),
                                    numeroBrasil(GeradorEtiquetas::quantidade(guardadas[i])),
                                    Tamanhos[i].rotulo, numeroBrasil(kMaximoPorTamanho)));
        }
    }
    // The total is 64-bit, so a sum above INT_MAX can be refused rather than wrapped.
    const qint64 total = lote.totalEtiquetas();
    // Every count of a job is an int further on.
    if (total > INT_MAX)
        falhar(ErroArgumentos,
               QStringLiteral("%1 etiquetas passam do máximo de um trabalho (%2): gere em partes.")
                   .arg(numeroBrasil(total), numeroBrasil(INT_MAX)));
    // More than 10,000 labels needs --sim; exactly 10,000 does not.
    if (total > kPerguntarAcimaDe && !m_sim)
        falhar(ErroArgumentos,
               QStringLiteral("Gerar %1 etiquetas? Confirme com --sim.").arg(numeroBrasil(total)));
}

// A queue uses its own settings and calibration, PNG only sets the chosen DPI, and PDF (and ZPL)
// take the PDF destination.
DestinoImpressao ComandoEtiquetas::destinoPaginas(const DefinicaoLayout& definicao) const
{
    const CalibracaoImpressoras calibracao;
    switch (m_destino) {
    case Destino::Imprimir:
        return DestinoImpressao::paraImpressora(m_alvo, definicao, calibracao);
    case Destino::Png: {
        DestinoImpressao destino;
        destino.dpi = m_dpi;
        return destino;
    }
    case Destino::Pdf:
    case Destino::Zpl:
        break;
    }
    return DestinoImpressao::paraPdf(definicao, calibracao);
}

void ComandoEtiquetas::conferirLeitura(const TrabalhoEtiquetas& trabalho) const
{
    // Reading back is checked at the same DPI the chosen output uses.
    const int dpi = destinoPaginas(trabalho.definicao()).dpi;
    const QVector<VerificacaoCodigos::Falha> falhas = VerificacaoCodigos::falhas(trabalho, dpi);
    if (!falhas.isEmpty())
        falhar(ErroSaida, VerificacaoCodigos::mensagem(falhas, trabalho.tipo(), dpi) +
                              QStringLiteral(" Para gerar assim mesmo, use --imprimir-assim-mesmo."));
}

QImage ComandoEtiquetas::logoZebra(FbConnection& conexao) const
{
    // A Zebra job cannot go without the logo every label starts with.
    const QImage logo = LoteEtiquetas::logoDaConfiguracao(conexao);
    // A null logo stops the job; the result of CampoLogoZebra is not kept, and an ErroEtiqueta it
    // throws becomes an output error.
    if (logo.isNull())
        falhar(ErroSaida, QStringLiteral("Logo não carregada. Configure o LOGO na tabela de configuração."));
    try {
        CampoLogoZebra(logo);
    } catch (const ErroEtiqueta& e) {
        falhar(ErroSaida, QString::fromStdString(e.what()));
    }
    return logo;
}

void ComandoEtiquetas::gerarZebra(const LinhasImpressao& linhas, const QImage& logo, bool comCodigoBarras)
{
    try {
        // A queue gets the program through the spooler; a file goes through ArquivoRaw.
        if (m_destino == Destino::Imprimir) {
            ImpressoraCups impressora;
            ImprimirEtiquetasZebra(m_alvo, linhas, logo, comCodigoBarras, impressora);
            return;
        }
        // Written a few labels at a time, as the window sends a job to the printer.
        const QString existente = ConferenciaSaida::pastaExistente(QFileInfo(m_alvo).absolutePath());
        QDir().mkpath(QFileInfo(m_alvo).absolutePath());
        ArquivoRaw arquivo;
        try {
            ImprimirEtiquetasZebra(m_alvo, linhas, logo, comCodigoBarras, arquivo);
        } catch (const ErroEtiqueta&) {
            ConferenciaSaida::desfazerPastas(QFileInfo(m_alvo).absolutePath(), existente);
            // Without a file error the label error is rethrown as it is; with one, the message
            // names the file and the reason, such as a full disk.
            if (arquivo.erro() == QFileDevice::NoError)
                throw;
            falhar(ErroSaida,
                   QStringLiteral("Não foi possível gravar o arquivo %1%2.")
                       .arg(m_alvo, ConferenciaSaida::motivo(arquivo.erro(), arquivo.semEspaco())));
        }
    } catch (const ErroEtiqueta& e) {
        falhar(ErroSaida, QString::fromStdString(e.what()));
    }
}

void ComandoEtiquetas::gerarPaginas(const TrabalhoEtiquetas& trabalho)
{
    try {
        switch (m_destino) {
        case Destino::Png:
            escreverPng(trabalho);
            return;
        case Destino::Pdf:
            gravarPdf(trabalho);
            return;
        case Destino::Imprimir: {
            // The pages go to a file of our own; the spooler gets it when it is whole.
            QTemporaryFile arquivo(QDir::tempPath() + QStringLiteral("/rotulim-etiquetas-XXXXXX.pdf"));
            if (!arquivo.open())
                falhar(ErroSaida, QStringLiteral("Não foi possível preparar a impressão das etiquetas."));
            escreverPdf(trabalho, arquivo, destinoPaginas(trabalho.definicao()));
            // A failed flush reports its reason, checking the temporary folder for lack of space.
            if (!arquivo.flush() || arquivo.error() != QFileDevice::NoError)
                falhar(ErroSaida,
                       QStringLiteral("Não foi possível preparar a impressão das etiquetas%1.")
                           .arg(ConferenciaSaida::motivo(
                               arquivo.error(), ArquivoRaw::semEspaco(arquivo.error(), QDir::tempPath()))));
            arquivo.close();
            // The media option is the layout's page size, so the queue is told the size of the
            // pages it gets.
            const ImpressoraCups::Opcoes opcoes{
                {"media",
                 ImpressoraCups::midia(Renderizador::layoutPagina(trabalho.definicao()).pageSize())}};
            if (!ImpressoraCups().enviarPdf(m_alvo, arquivo.fileName(),
                                            QStringLiteral("Etiquetas %1").arg(trabalho.tipo()).trimmed(),
                                            opcoes))
                falhar(ErroSaida, QStringLiteral("A impressora %1 não aceitou as etiquetas.").arg(m_alvo));
            return;
        }
        // ZPL output is written by gerarZebra, so there is nothing to do here.
        case Destino::Zpl:
            return;
        }
    } catch (const std::runtime_error& e) {
        falhar(ErroSaida, QString::fromStdString(e.what()));
    }
}

void ComandoEtiquetas::escreverPdf(const TrabalhoEtiquetas& trabalho, QIODevice& arquivo,
                                   const DestinoImpressao& destino)
{
    QPdfWriter pdf(&arquivo);
    // PDF is written at 1200 DPI, as the preview writes it; the title is trimmed, so an empty type
    // leaves no trailing blank.
    pdf.setResolution(kResolucaoPdf);
    pdf.setTitle(QStringLiteral("Etiquetas %1").arg(trabalho.tipo()).trimmed());
    trabalho.imprimir(pdf, destino);
}

// Written beside the file and renamed over it only when whole: a full disk leaves nothing behind.
void ComandoEtiquetas::gravarPdf(const TrabalhoEtiquetas& trabalho) const
{
    const QString pasta = QFileInfo(m_alvo).absolutePath();
    const QString existente = ConferenciaSaida::pastaExistente(pasta);
    QDir().mkpath(pasta);
    QSaveFile arquivo(m_alvo);
    bool gravou = arquivo.open(QIODevice::WriteOnly);
    if (gravou) {
        escreverPdf(trabalho, arquivo, destinoPaginas(trabalho.definicao()));
        gravou = arquivo.flush() && arquivo.error() == QFileDevice::NoError;
    }
    // Why it failed is asked while the unfinished file still holds its room on the disk.
    const QFileDevice::FileError erro = arquivo.error();
    const bool semEspaco = ArquivoRaw::semEspaco(erro, pasta);
    // commit renames the file over the target only when everything was written; otherwise the
    // partial file is dropped and the folders made here removed.
    if (gravou && arquivo.commit())
        return;
    arquivo.cancelWriting();
    ConferenciaSaida::desfazerPastas(pasta, existente);
    falhar(ErroSaida, QStringLiteral("Não foi possível gravar o arquivo %1%2.")
                          .arg(m_alvo, ConferenciaSaida::motivo(erro, semEspaco)));
}

void ComandoEtiquetas::escreverPng(const TrabalhoEtiquetas& trabalho) const
{
    const QString existente = ConferenciaSaida::pastaExistente(m_alvo);
    if (!QDir().mkpath(m_alvo))
        falhar(ErroSaida, QStringLiteral("Não foi possível criar a pasta %1.").arg(m_alvo));
    const QSizeF mm =
        Renderizador::layoutPagina(trabalho.definicao()).fullRect(QPageLayout::Millimeter).size();
    // The pixel size comes from the millimetres: a 100 mm page at 203 DPI is round(799.2) = 799
    // pixels.
    const QSize tamanho(int(std::lround(mm.width() / 25.4 * m_dpi)),
                        int(std::lround(mm.height() / 25.4 * m_dpi)));
    const DestinoImpressao destino = destinoPaginas(trabalho.definicao());
    QStringList gravados;
    for (int i = 0; i < trabalho.paginas(); ++i) {
        QImage pagina(tamanho, QImage::Format_RGB32);
        // The PNG records the DPI, converted to dots per metre.
        pagina.setDotsPerMeterX(int(std::lround(m_dpi / 0.0254)));
        pagina.setDotsPerMeterY(int(std::lround(m_dpi / 0.0254)));
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        trabalho.desenharPagina(p, i, destino);
        p.end();
        // Names are counted from 1 and padded to four digits: page index 0 becomes
        // pagina-0001.png.
        const QString nome =
            QDir(m_alvo).filePath(QStringLiteral("pagina-%1.png").arg(i + 1, 4, 10, QLatin1Char('0')));
        QSaveFile arquivo(nome);
        const bool gravou =
            arquivo.open(QIODevice::WriteOnly) && pagina.save(&arquivo, "PNG") && arquivo.flush();
        const QFileDevice::FileError erro = arquivo.error();
        const bool semEspaco = ArquivoRaw::semEspaco(erro, m_alvo);
        // On any failure the file being written is cancelled, every page already written is
        // removed, and the folders made here are undone.
        if (!gravou || !arquivo.commit()) {
            // A part of a job is no job.
            arquivo.cancelWriting();
            for (const QString& g : gravados)
                QFile::remove(g);
            ConferenciaSaida::desfazerPastas(m_alvo, existente);
            falhar(ErroSaida, QStringLiteral("Não foi possível gravar o arquivo %1%2.")
                                  .arg(nome, ConferenciaSaida::motivo(erro, semEspaco)));
        }
        gravados << nome;
    }
}

void ComandoEtiquetas::ajuda()
{
    m_saida << "Uso: rotulim-etiquetas --ref REF [--cor COR] [--quantidades \"37=2,38=1,P=4\"]\n"
               "       (--pdf ARQ | --png PASTA [--dpi N] | --zpl ARQ | --imprimir FILA)\n"
               "       [--sim] [--imprimir-assim-mesmo] [--json]\n"
               "       rotulim-etiquetas --listar-tipos | --help | --version\n\n"
               "Gera as etiquetas dos registros como o botão \"Gerar Etiqueta\", com o rotulim.ini e o\n"
               "credentials.ini do sistema.\n\n"
               "Opções:\n";
    for (const Opcao& o : opcoes()) {
        QStringList nomes;
        for (const QString& n : o.nomes)
            nomes << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString cabeca = nomes.join(QStringLiteral(", "));
        if (!o.valor.isEmpty())
            cabeca += QLatin1Char(' ') + o.valor;
        // The names and value are padded to 24 characters so the descriptions line up.
        m_saida << "  " << cabeca.leftJustified(24) << ' ' << o.descricao << '\n';
    }
    m_saida
        << "\nCódigos de saída: 0 sucesso, 2 argumentos inválidos, 3 registro não encontrado ou ambíguo,\n"
           "4 banco de dados ou configuração, 5 impressão ou gravação da saída.\n";
    m_saida.flush();
}
