#include "printing/ImpressoraCups.h"

#include <QFile>
#include <QPageSize>
#include <QSize>
#include <algorithm>
#include <ctime>
#include <cups/cups.h>

namespace {

constexpr int kConectarMs = 5000;

// Every status of the "successful" class counts (the spooler may take the job while ignoring or
// substituting an attribute); redirections and errors do not.
bool aceito(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

struct Servidor
{
    QByteArray nome;
    int porta;
};

// A connection of its own to the spooler. A wait on it ends when parar says so, or once limiteS seconds
// have passed since the request began or a byte last came or went.
class Conexao
{
public:
    Conexao(const Servidor& servidor, int limiteS, std::function<bool()> parar)
        : m_limiteS(limiteS), m_parar(std::move(parar)), m_inicio(time(nullptr))
    {
        m_http = httpConnect2(servidor.nome.constData(), servidor.porta, nullptr, AF_UNSPEC, cupsEncryption(),
                              1, kConectarMs, nullptr);
        if (m_http)
            httpSetTimeout(m_http, 0.25, &Conexao::continuar, this);
    }
    ~Conexao()
    {
        if (m_http)
            httpClose(m_http);
    }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    http_t* http() const { return m_http; }
    // Before each request and each write: the bound counts from here.
    void comecar() { m_inicio = time(nullptr); }
    // From here on a stop no longer cuts a wait: what was sent cannot be taken back by leaving.
    void semInterrupcao() { m_parar = {}; }
    bool esgotada() const { return m_esgotada; }
    int limiteS() const { return m_limiteS; }
    // Why the last request on this connection failed, in words the user can act on.
    QString motivo() const
    {
        if (!m_http)
            return QStringLiteral("Não foi possível conectar ao servidor de impressão.");
        if (m_esgotada)
            return QStringLiteral("O servidor de impressão não respondeu em %1 segundos.").arg(m_limiteS);
        return QString::fromUtf8(cupsLastErrorString());
    }

private:
    static int continuar(http_t* http, void* dados)
    {
        auto* c = static_cast<Conexao*>(dados);
        if (c->m_parar && c->m_parar())
            return 0;
        if (time(nullptr) - std::max(httpGetActivity(http), c->m_inicio) < c->m_limiteS)
            return 1;
        c->m_esgotada = true;
        return 0;
    }

    http_t* m_http = nullptr;
    int m_limiteS;
    std::function<bool()> m_parar;
    time_t m_inicio;
    bool m_esgotada = false;
};

QByteArray uriDaFila(const Servidor& servidor, const QByteArray& fila)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", servidor.porta,
                     "/printers/%s", fila.constData());
    return uri;
}

// The queue's own answer about itself: whether it exists, takes jobs, and prints them now.
SituacaoFila perguntarFila(Conexao& conexao, const Servidor& servidor, const QString& impressora)
{
    using Estado = SituacaoFila::Estado;
    SituacaoFila situacao;
    if (!conexao.http()) {
        situacao.estado = Estado::SemServico;
        return situacao;
    }
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instancia = impressora.section(QLatin1Char('/'), 1).toUtf8();
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriDaFila(servidor, fila).constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const atributos[] = {"printer-is-accepting-jobs", "printer-state",
                                            "printer-state-message"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, atributos);
    conexao.comecar();
    ipp_t* resposta = cupsDoRequest(conexao.http(), pedido, "/");
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        situacao.estado = Estado::Inexistente;
    } else if (!resposta || !aceito(status)) {
        situacao.estado = conexao.esgotada() ? Estado::SemResposta : Estado::Desconhecida;
        if (conexao.esgotada())
            situacao.motivo = QString::number(conexao.limiteS());
    } else {
        ipp_attribute_t* mensagem = ippFindAttribute(resposta, "printer-state-message", IPP_TAG_TEXT);
        const char* texto = mensagem ? ippGetString(mensagem, 0, nullptr) : nullptr;
        situacao.motivo = texto ? QString::fromUtf8(texto).trimmed() : QString();
        ipp_attribute_t* aceita = ippFindAttribute(resposta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        ipp_attribute_t* estado = ippFindAttribute(resposta, "printer-state", IPP_TAG_ENUM);
        if (aceita && !ippGetBoolean(aceita, 0))
            situacao.estado = Estado::Recusando;
        else if (estado && ippGetInteger(estado, 0) == IPP_PSTATE_STOPPED)
            situacao.estado = Estado::Parada;
        else
            situacao.motivo.clear();
    }
    ippDelete(resposta);
    if (situacao.aceita() && !instancia.isEmpty()) {
        conexao.comecar();
        cups_dest_t* destino = cupsGetNamedDest(conexao.http(), fila.constData(), instancia.constData());
        if (!destino)
            situacao = {conexao.esgotada() ? Estado::SemResposta : Estado::Inexistente,
                        conexao.esgotada() ? QString::number(conexao.limiteS()) : QString()};
        cupsFreeDests(destino ? 1 : 0, destino);
    }
    return situacao;
}

enum class Escrita { Completa, Parada, Falhou };

Escrita escrever(Conexao& conexao, const ImpressoraRaw::ProximaParte& proxima,
                 const std::function<bool()>& parar, const std::function<void(qint64)>& enviados)
{
    QByteArray parte;
    qint64 total = 0;
    for (;;) {
        if (parar && parar())
            return Escrita::Parada;
        parte.clear();
        const bool mais = proxima(parte);
        if (!mais && !parte.isEmpty())
            return Escrita::Parada;
        conexao.comecar();
        if (!parte.isEmpty() && cupsWriteRequestData(conexao.http(), parte.constData(),
                                                     size_t(parte.size())) != HTTP_STATUS_CONTINUE)
            return Escrita::Falhou;
        total += parte.size();
        if (enviados)
            enviados(total);
        if (!mais)
            return parar && parar() ? Escrita::Parada : Escrita::Completa;
    }
}

// The job (with the destination's saved options, its instance's for "fila/instância", as lp sends them,
// the given ones over them) as one print request carrying its one document.
bool enviarDocumento(const Servidor& servidor, const QString& impressora, const QByteArray& titulo,
                     const char* formato, const ImpressoraCups::Opcoes& extras,
                     const ImpressoraRaw::ProximaParte& proxima, const std::function<bool()>& parar,
                     const std::function<void(qint64)>& enviados, QString& motivo)
{
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instancia = impressora.section(QLatin1Char('/'), 1).toUtf8();
    Conexao conexao(servidor, ImpressoraCups::kSemRespostaS, parar);
    // The queue is asked first on the bounded connection: the library's own lookup of a destination
    // waits without a bound when the spooler stops answering.
    // A queue that takes no jobs is told with the reason it keeps: the spooler would read the whole
    // document before refusing it.
    const SituacaoFila situacao = perguntarFila(conexao, servidor, impressora);
    if (!situacao.aceita()) {
        motivo = situacao.estado == SituacaoFila::Estado::Recusando ? situacao.mensagem(impressora)
                                                                    : conexao.motivo();
        return false;
    }
    conexao.comecar();
    cups_dest_t* destino = cupsGetNamedDest(conexao.http(), fila.constData(),
                                            instancia.isEmpty() ? nullptr : instancia.constData());
    if (!destino) {
        motivo = conexao.motivo();
        return false;
    }
    int nOpcoes = 0;
    cups_option_t* opcoes = nullptr;
    for (int i = 0; i < destino->num_options; ++i)
        nOpcoes = cupsAddOption(destino->options[i].name, destino->options[i].value, nOpcoes, &opcoes);
    cupsFreeDests(1, destino);
    for (const auto& [nome, valor] : extras)
        nOpcoes = cupsAddOption(nome.constData(), valor.constData(), nOpcoes, &opcoes);

    ipp_t* pedido = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriDaFila(servidor, fila).constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titulo.constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, titulo.constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, formato);
    cupsEncodeOptions2(pedido, nOpcoes, opcoes, IPP_TAG_OPERATION);
    cupsEncodeOptions2(pedido, nOpcoes, opcoes, IPP_TAG_JOB);
    cupsEncodeOptions2(pedido, nOpcoes, opcoes, IPP_TAG_SUBSCRIPTION);
    cupsFreeOptions(nOpcoes, opcoes);
    const QByteArray recurso = "/printers/" + fila;
    conexao.comecar();
    const http_status_t inicio =
        cupsSendRequest(conexao.http(), pedido, recurso.constData(), CUPS_LENGTH_VARIABLE);
    ippDelete(pedido);
    if (inicio != HTTP_STATUS_CONTINUE) {
        motivo = conexao.motivo();
        return false;
    }
    // Stopped or failed here, the connection closes with the document unfinished: the spooler drops
    // the request and makes no job of it.
    const Escrita escrita = escrever(conexao, proxima, parar, enviados);
    if (escrita != Escrita::Completa) {
        if (escrita == Escrita::Falhou)
            motivo = conexao.motivo();
        return false;
    }
    // The end of the document goes with the wait for the answer: from then on the job is the spooler's.
    conexao.semInterrupcao();
    conexao.comecar();
    ipp_t* resposta = cupsGetResponse(conexao.http(), recurso.constData());
    const bool aceita = resposta && aceito(cupsLastError());
    ippDelete(resposta);
    if (!aceita)
        motivo = conexao.motivo();
    return aceita;
}

Servidor servidorDestaLinha()
{
    return {QByteArray(cupsServer()), ippPort()};
}

} // namespace

ImpressoraCups::ImpressoraCups() : m_servidor(cupsServer()), m_porta(ippPort()) {}

bool ImpressoraCups::enviar(const QString& impressora, const QByteArray& dados)
{
    bool dado = false;
    return enviarEmPartes(impressora, [&](QByteArray& parte) {
        if (dado)
            return false;
        parte = dados;
        dado = true;
        return true;
    });
}

bool ImpressoraCups::enviarEmPartes(const QString& impressora, const ProximaParte& proxima)
{
    m_motivo.clear();
    return enviarDocumento(
        {m_servidor, m_porta}, impressora, "ZPL Job", CUPS_FORMAT_RAW, {}, proxima,
        [this] { return interrompido(); }, {}, m_motivo);
}

SituacaoFila ImpressoraCups::situacao(const QString& impressora)
{
    m_motivo.clear();
    const Servidor servidor{m_servidor, m_porta};
    Conexao conexao(servidor, kSemRespostaS, [this] { return interrompido(); });
    const SituacaoFila situacao = perguntarFila(conexao, servidor, impressora);
    if (situacao.estado != SituacaoFila::Estado::Pronta &&
        situacao.estado != SituacaoFila::Estado::Inexistente)
        m_motivo = conexao.motivo();
    return situacao;
}

bool ImpressoraCups::existe(const QString& impressora)
{
    // Anything but a clear "no such queue" counts: the send that follows says what went wrong.
    return situacao(impressora).estado != SituacaoFila::Estado::Inexistente;
}

bool ImpressoraCups::enviarPdf(const QString& impressora, const QString& arquivo, const QString& titulo,
                               const Opcoes& opcoes, const std::function<void(qint64)>& enviados)
{
    m_motivo.clear();
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly)) {
        m_motivo = origem.errorString();
        return false;
    }
    bool erro = false;
    const bool enviado = enviarDocumento(
        {m_servidor, m_porta}, impressora, titulo.toUtf8(), CUPS_FORMAT_PDF, opcoes,
        [&](QByteArray& parte) {
            parte = origem.read(64 * 1024);
            erro = origem.error() != QFileDevice::NoError;
            if (erro)
                parte = QByteArrayLiteral("erro"); // stops the job
            return !erro && !parte.isEmpty();
        },
        [this] { return interrompido(); }, enviados, m_motivo);
    if (erro)
        m_motivo = origem.errorString();
    return enviado && !erro;
}

QByteArray ImpressoraCups::midia(const QPageSize& pagina)
{
    if (pagina.id() != QPageSize::Custom)
        return pagina.key().toUtf8();
    // A PDF page is in whole points. The spooler keeps a custom size in hundredths of a millimetre and
    // hands the driver whole points with the fraction dropped: asking for the page's own millimetres
    // (141.73 points for 50 mm) comes back a point short of the 142 written, and the page is then
    // centred half a point off. The first hundredth above the written points comes back as exactly them.
    const QSize pontos = pagina.sizePoints();
    const auto milimetros = [](int pt) {
        const qint64 centesimos = qint64(pt) * 2540 / 72 + 1;
        return QByteArray::number(centesimos / 100) + '.' +
               QByteArray::number(centesimos % 100).rightJustified(2, '0');
    };
    return "Custom." + milimetros(pontos.width()) + 'x' + milimetros(pontos.height()) + "mm";
}

bool ImpressoraCups::responde(int limiteS)
{
    Conexao conexao(servidorDestaLinha(), limiteS, {});
    if (!conexao.http())
        return false;
    conexao.comecar();
    ippDelete(cupsDoRequest(conexao.http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    // "No default printer" is an answer too.
    return aceito(cupsLastError()) || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
}
