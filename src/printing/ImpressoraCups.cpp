#include "printing/ImpressoraCups.h"

#include <QFile>
#include <QPageSize>
#include <QSize>
#include <algorithm>
#include <ctime>
#include <cups/cups.h>

namespace {

constexpr int kConectarMs = 5000;
// Withdrawing a job waits this long at most: it runs when the user cancels or the program is ending.
constexpr int kRetirarS = 2;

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

// The queue's own answer about itself; the status of the request.
ipp_status_t perguntarFila(Conexao& conexao, const Servidor& servidor, const QByteArray& fila)
{
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriDaFila(servidor, fila).constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    conexao.comecar();
    ippDelete(cupsDoRequest(conexao.http(), pedido, "/"));
    return cupsLastError();
}

// The job is cancelled over another connection while its document is still open, and only then is that
// document abandoned: the spooler never holds a whole document of it, so it never starts the printer's
// backend for it, and no empty job is left waiting for one.
void retirar(const Servidor& servidor, const QByteArray& fila, int trabalho)
{
    Conexao outra(servidor, kRetirarS, {});
    if (!outra.http())
        return;
    outra.comecar();
    cupsCancelJob2(outra.http(), fila.constData(), trabalho, 0);
}

enum class Escrita { Completa, Parada, Falhou };

Escrita escrever(Conexao& conexao, const ImpressoraRaw::ProximaParte& proxima,
                 const std::function<bool()>& parar)
{
    QByteArray parte;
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
        if (!mais)
            return parar && parar() ? Escrita::Parada : Escrita::Completa;
    }
}

// The job (created with the destination's saved options, its instance's for "fila/instância", as lp
// sends them, the given ones over them) and its one document.
bool enviarDocumento(const Servidor& servidor, const QString& impressora, const QByteArray& titulo,
                     const char* formato, const ImpressoraCups::Opcoes& extras,
                     const ImpressoraRaw::ProximaParte& proxima, const std::function<bool()>& parar,
                     QString& motivo)
{
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instancia = impressora.section(QLatin1Char('/'), 1).toUtf8();
    Conexao conexao(servidor, ImpressoraCups::kSemRespostaS, parar);
    // The queue is asked first on the bounded connection: the library's own lookup of a destination
    // waits without a bound when the spooler stops answering.
    if (!conexao.http() || !aceito(perguntarFila(conexao, servidor, fila))) {
        motivo = conexao.motivo();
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

    ipp_t* pedido = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriDaFila(servidor, fila).constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titulo.constData());
    cupsEncodeOptions2(pedido, nOpcoes, opcoes, IPP_TAG_OPERATION);
    cupsEncodeOptions2(pedido, nOpcoes, opcoes, IPP_TAG_JOB);
    cupsEncodeOptions2(pedido, nOpcoes, opcoes, IPP_TAG_SUBSCRIPTION);
    cupsFreeOptions(nOpcoes, opcoes);
    conexao.comecar();
    ipp_t* resposta = cupsDoRequest(conexao.http(), pedido, "/printers/" + fila);
    int trabalho = 0;
    if (aceito(cupsLastError()))
        if (ipp_attribute_t* id = ippFindAttribute(resposta, "job-id", IPP_TAG_INTEGER))
            trabalho = ippGetInteger(id, 0);
    ippDelete(resposta);
    if (trabalho <= 0) {
        motivo = conexao.motivo();
        return false;
    }

    conexao.comecar();
    if (cupsStartDocument(conexao.http(), fila.constData(), trabalho, titulo.constData(), formato, 1) !=
        HTTP_STATUS_CONTINUE) {
        motivo = conexao.motivo();
        retirar(servidor, fila, trabalho);
        return false;
    }
    const Escrita escrita = escrever(conexao, proxima, parar);
    if (escrita != Escrita::Completa) {
        if (escrita == Escrita::Falhou)
            motivo = conexao.motivo();
        retirar(servidor, fila, trabalho);
        return false;
    }
    conexao.comecar();
    if (!aceito(cupsFinishDocument(conexao.http(), fila.constData()))) {
        motivo = conexao.motivo();
        retirar(servidor, fila, trabalho);
        return false;
    }
    return true;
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
        [this] { return interrompido(); }, m_motivo);
}

bool ImpressoraCups::existe(const QString& impressora)
{
    m_motivo.clear();
    const Servidor servidor{m_servidor, m_porta};
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instancia = impressora.section(QLatin1Char('/'), 1).toUtf8();
    Conexao conexao(servidor, kSemRespostaS, [this] { return interrompido(); });
    const ipp_status_t estado =
        conexao.http() ? perguntarFila(conexao, servidor, fila) : IPP_STATUS_ERROR_INTERNAL;
    if (estado == IPP_STATUS_ERROR_NOT_FOUND)
        return false;
    if (!aceito(estado)) {
        // Nothing known: the send that follows says what went wrong.
        m_motivo = conexao.motivo();
        return true;
    }
    if (instancia.isEmpty())
        return true;
    conexao.comecar();
    cups_dest_t* destino = cupsGetNamedDest(conexao.http(), fila.constData(), instancia.constData());
    cupsFreeDests(destino ? 1 : 0, destino);
    return destino != nullptr;
}

bool ImpressoraCups::enviarPdf(const QString& impressora, const QString& arquivo, const QString& titulo,
                               const Opcoes& opcoes)
{
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly))
        return false;
    bool erro = false;
    QString motivo;
    const bool enviado = enviarDocumento(
        servidorDestaLinha(), impressora, titulo.toUtf8(), CUPS_FORMAT_PDF, opcoes,
        [&](QByteArray& parte) {
            parte = origem.read(64 * 1024);
            erro = origem.error() != QFileDevice::NoError;
            if (erro)
                parte = QByteArrayLiteral("erro"); // stops the job
            return !erro && !parte.isEmpty();
        },
        {}, motivo);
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
