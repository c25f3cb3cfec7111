/*
 * Runs Firebird's service manager for backup, restore, shutdown and bringing a database back
 * online. The constructor attaches to the service manager of the given server, or the local one
 * when the name is empty; each action builds a start block with montar(), starts it, then reads
 * the service's output with lerSaida() until the service reports it is done, so actions on one
 * object run one after another. In embedded mode a TravaBancoLocal is held on the database during
 * backup and replacing restore.
 */
#include "data/FbServicos.h"

#include "data/ExigenciasCliente.h"
#include "data/FbError.h"
#include "data/FbLibrary.h"
#include "data/FbStatus.h"
#include "data/TravaBancoLocal.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <ibase.h>
#include <optional>
#include <unistd.h>

namespace {

// Builds a parameter block of the given kind through the callback and copies its bytes out before
// the builder is disposed, which happens on both paths.
std::vector<unsigned char>
montar(const FbLibrary& biblioteca, unsigned tipo,
       const std::function<void(Firebird::IXpbBuilder*, Firebird::ThrowStatusWrapper*)>& f)
{
    return fbCall(biblioteca, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* spb = biblioteca.util()->getXpbBuilder(st, tipo, nullptr, 0);
        try {
            f(spb, st);
            const unsigned char* bytes = spb->getBuffer(st);
            std::vector<unsigned char> resultado(bytes, bytes + spb->getBufferLength(st));
            spb->dispose();
            return resultado;
        } catch (...) {
            spb->dispose();
            throw;
        }
    });
}

} // namespace

FbServicos::FbServicos(const FbConnectionSettings& settings, const QString& servidor)
    : m_embutido(settings.embedded)
{
    m_biblioteca = &FbLibrary::load(settings.libraryFile);
    const auto spb =
        montar(*m_biblioteca, Firebird::IXpbBuilder::SPB_ATTACH,
               [&](Firebird::IXpbBuilder* b, Firebird::ThrowStatusWrapper* st) {
                   b->insertString(st, isc_spb_user_name, settings.user.toUtf8().constData());
                   // An empty password is left out of the block altogether.
                   if (!settings.password.isEmpty())
                       b->insertString(st, isc_spb_password, settings.password.toUtf8().constData());
                   b->insertString(st, isc_spb_config,
                                   ExigenciasCliente::configuracao(settings.embedded).constData());
               });
    // A server name is prefixed as "server:", so "srv" attaches to "srv:service_mgr"; an empty one
    // gives the local "service_mgr".
    const QByteArray nome = (servidor.isEmpty() ? QString() : servidor + QLatin1Char(':')).toUtf8() +
                            QByteArrayLiteral("service_mgr");
    m_servico = fbCall(*m_biblioteca, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IProvider* provider = m_biblioteca->provider();
        try {
            auto* s = provider->attachServiceManager(st, nome.constData(), unsigned(spb.size()), spb.data());
            // The provider is released and the signal handlers put back on both paths, since the
            // attach may have started the engine either way.
            provider->release();
            FbLibrary::devolverSinais();
            return s;
        } catch (...) {
            provider->release();
            FbLibrary::devolverSinais();
            throw;
        }
    });
}

FbServicos::~FbServicos()
{
    if (!m_servico)
        return;
    FbStatus status(*m_biblioteca);
    try {
        // A failed detach leaves the interface unreleased, so it is released here instead.
        m_servico->detach(status.get());
    } catch (const Firebird::FbException&) {
        m_servico->release();
    }
    // The embedded engine's service thread is still ending for a moment after detach; shutting the
    // engine down (or leaving the process) in that moment crashes it.
    if (m_embutido)
        QThread::msleep(100);
}

QStringList FbServicos::backup(const QString& banco, const QString& arquivo)
{
    std::optional<TravaBancoLocal> trava;
    // Held until the function returns, which covers reading all of the service's output.
    if (m_embutido)
        trava.emplace(banco);
    const auto spb = montar(*m_biblioteca, Firebird::IXpbBuilder::SPB_START,
                            [&](Firebird::IXpbBuilder* b, Firebird::ThrowStatusWrapper* st) {
                                b->insertTag(st, isc_action_svc_backup);
                                b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
                                b->insertString(st, isc_spb_bkp_file, arquivo.toUtf8().constData());
                                b->insertTag(st, isc_spb_verbose);
                            });
    fbCall(*m_biblioteca,
           [&](Firebird::ThrowStatusWrapper* st) { m_servico->start(st, unsigned(spb.size()), spb.data()); });
    return lerSaida();
}

QStringList FbServicos::restaurar(const QString& arquivo, const QString& banco, bool substituir)
{
    const auto spb =
        montar(*m_biblioteca, Firebird::IXpbBuilder::SPB_START,
               [&](Firebird::IXpbBuilder* b, Firebird::ThrowStatusWrapper* st) {
                   b->insertTag(st, isc_action_svc_restore);
                   b->insertString(st, isc_spb_bkp_file, arquivo.toUtf8().constData());
                   b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
                   // Replace overwrites an existing database; otherwise the restore creates one.
                   b->insertInt(st, isc_spb_options, substituir ? isc_spb_res_replace : isc_spb_res_create);
                   b->insertTag(st, isc_spb_verbose);
               });
    std::optional<TravaBancoLocal> trava;
    // Only a replacing restore touches an existing database, so only it takes the lock.
    if (m_embutido && substituir)
        trava.emplace(banco);
    if (m_embutido) {
        // The engine's restore asks for the next volume on standard input when a backup ends early; from
        // a terminal or an open pipe that would hang the window. Nothing in this program reads it.
        const int nulo = ::open("/dev/null", O_RDONLY);
        if (nulo >= 0) {
            ::dup2(nulo, STDIN_FILENO);
            ::close(nulo);
        }
    }
    fbCall(*m_biblioteca,
           [&](Firebird::ThrowStatusWrapper* st) { m_servico->start(st, unsigned(spb.size()), spb.data()); });
    QStringList linhas;
    std::optional<FbError> conexaoPerdida;
    try {
        // Fills the caller's list line by line, so the lines read before a failure are still there
        // in the handler below.
        lerSaida(linhas);
    } catch (const FbError& e) {
        // A server may drop the service's connection once a restore stopped short: what the engine said
        // until then still tells what happened.
        if (linhas.isEmpty() || !(e.hasCode(isc_net_read_err) || e.hasCode(isc_network_error)))
            throw;
        conexaoPerdida = e;
    }
    // A backup cut short ends the service without an error of its own (it stops at a prompt for the
    // next volume); only a restore that reached its end said so.
    const bool terminou = std::any_of(linhas.begin(), linhas.end(), [](const QString& l) {
        return l.contains(QLatin1String("finishing, closing, and going home"));
    });
    // The restore finished but the connection broke afterwards, so the deferred network error is
    // thrown after all.
    if (terminou && conexaoPerdida)
        throw *conexaoPerdida;
    if (!terminou) {
        // The engine's last line says where it stopped ("gbak:restoring data for table ETQ").
        const QString ultima = linhas.isEmpty() ? QString() : linhas.last().trimmed();
        static const QRegularExpression tabela(QStringLiteral("restoring data for table (\\S+)"));
        // "gbak:restoring data for table CLIENTES" captures CLIENTES, and the explanation names
        // that table.
        const QRegularExpressionMatch onde = tabela.match(ultima);
        FbError erro(ultima.isEmpty() ? QStringLiteral("(o serviço não informou nada)") : ultima);
        erro.definirExplicacao(
            QStringLiteral(
                "A restauração não terminou: o arquivo de backup %1 está incompleto ou danificado%2. "
                "Use outra cópia de segurança.")
                .arg(arquivo,
                     onde.hasMatch()
                         ? QStringLiteral(" (parou ao restaurar os dados da tabela %1)").arg(onde.captured(1))
                         : QString()));
        throw erro;
    }
    return linhas;
}

void FbServicos::desligar(const QString& banco, bool forcar)
{
    const auto spb = montar(
        *m_biblioteca, Firebird::IXpbBuilder::SPB_START,
        [&](Firebird::IXpbBuilder* b, Firebird::ThrowStatusWrapper* st) {
            b->insertTag(st, isc_action_svc_properties);
            b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
            const unsigned char modo = isc_spb_prp_sm_full;
            // Full shutdown mode; a forced shutdown ends attachments at once, otherwise it waits
            // for attachments with a timeout of 0 seconds.
            b->insertBytes(st, isc_spb_prp_shutdown_mode, &modo, 1);
            b->insertInt(st, forcar ? isc_spb_prp_force_shutdown : isc_spb_prp_attachments_shutdown, 0);
        });
    fbCall(*m_biblioteca,
           [&](Firebird::ThrowStatusWrapper* st) { m_servico->start(st, unsigned(spb.size()), spb.data()); });
    // The output is read only so the call returns after the service has finished.
    lerSaida();
}

void FbServicos::religar(const QString& banco)
{
    const auto spb = montar(*m_biblioteca, Firebird::IXpbBuilder::SPB_START,
                            [&](Firebird::IXpbBuilder* b, Firebird::ThrowStatusWrapper* st) {
                                b->insertTag(st, isc_action_svc_properties);
                                b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
                                const unsigned char modo = isc_spb_prp_sm_normal;
                                // Online mode normal brings the database back from the shutdown
                                // desligar() sets.
                                b->insertBytes(st, isc_spb_prp_online_mode, &modo, 1);
                            });
    fbCall(*m_biblioteca,
           [&](Firebird::ThrowStatusWrapper* st) { m_servico->start(st, unsigned(spb.size()), spb.data()); });
    lerSaida();
}

QStringList FbServicos::lerSaida()
{
    QStringList linhas;
    lerSaida(linhas);
    return linhas;
}

// Appends to the given list, reading one line per query until an empty line, or a reply that
// starts with another tag, signals the end.
void FbServicos::lerSaida(QStringList& linhas)
{
    const unsigned char pedido[] = {isc_info_svc_line};
    std::vector<unsigned char> resposta(32768); // the client counts it in 16 bits
    for (;;) {
        fbCall(*m_biblioteca, [&](Firebird::ThrowStatusWrapper* st) {
            m_servico->query(st, 0, nullptr, sizeof pedido, pedido, unsigned(resposta.size()),
                             resposta.data());
        });
        const unsigned char* p = resposta.data();
        if (*p != isc_info_svc_line)
            break;
        ++p;
        // The length is 2 bytes, little-endian: bytes 0x05 0x01 give 5 + 256 = 261.
        const int tamanho = p[0] | (p[1] << 8);
        p += 2;
        if (tamanho == 0)
            break; // the service has finished
        linhas << QString::fromUtf8(reinterpret_cast<const char*>(p), tamanho);
    }
    // The last line comes before the service's last steps (a restore brings the database online after
    // it); wait until the service says it is no longer running.
    const unsigned char rodando[] = {isc_info_svc_running};
    // Polls every 10 ms for at most 6000 tries, about 60 seconds, then returns without error even
    // if the service still runs.
    for (int tentativa = 0; tentativa < 6000; ++tentativa) {
        fbCall(*m_biblioteca, [&](Firebird::ThrowStatusWrapper* st) {
            m_servico->query(st, 0, nullptr, sizeof rodando, rodando, unsigned(resposta.size()),
                             resposta.data());
        });
        if (resposta[0] != isc_info_svc_running)
            break;
        const unsigned char* v = resposta.data() + 1;
        // The running flag is a 4-byte little-endian integer after the tag; 0 means the service
        // has stopped.
        if ((v[0] | (v[1] << 8) | (v[2] << 16) | (v[3] << 24)) == 0)
            break;
        QThread::msleep(10);
    }
}
