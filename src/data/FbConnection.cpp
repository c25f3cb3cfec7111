#include "data/FbConnection.h"

#include "data/ContatoServidor.h"
#include "data/ExigenciasCliente.h"
#include "data/FbError.h"
#include "data/FbMessage.h"
#include "data/FbNamedParams.h"
#include "data/FbSession.h"
#include "data/FbStatus.h"
#include "data/TravaBancoLocal.h"

#include <QRegularExpression>
#include <utility>

namespace {

std::vector<unsigned char> buildDpb(const FbLibrary& library, const FbConnectionSettings& settings,
                                    const QString& createCharset, bool forcedWrites = true)
{
    return fbCall(library, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb =
            library.util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        try {
            dpb->insertTag(st, isc_dpb_utf8_filename);
            dpb->insertString(st, isc_dpb_user_name, settings.user.toUtf8().constData());
            if (!settings.password.isEmpty())
                dpb->insertString(st, isc_dpb_password, settings.password.toUtf8().constData());
            dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
            dpb->insertString(st, isc_dpb_config, ExigenciasCliente::configuracao(settings.embedded).constData());
            if (!settings.embedded && settings.connectTimeoutSeconds > 0)
                dpb->insertInt(st, isc_dpb_connect_timeout, settings.connectTimeoutSeconds);
            if (!createCharset.isEmpty()) {
                dpb->insertInt(st, isc_dpb_sql_dialect, 3);
                dpb->insertInt(st, isc_dpb_page_size, 8192);
                dpb->insertString(st, isc_dpb_set_db_charset, createCharset.toUtf8().constData());
                dpb->insertInt(st, isc_dpb_force_write, forcedWrites ? 1 : 0);
            }
            const unsigned char* bytes = dpb->getBuffer(st);
            std::vector<unsigned char> result(bytes, bytes + dpb->getBufferLength(st));
            dpb->dispose();
            return result;
        } catch (...) {
            dpb->dispose();
            throw;
        }
    });
}

void openCursor(Firebird::ThrowStatusWrapper* st, FbSession& s, FbCursor& c, const QString& sql,
                const QVariantList& params)
{
    if (!(c.statement->getFlags(st) & Firebird::IStatement::FLAG_HAS_CURSOR))
        throw FbError(QStringLiteral("A instrução não retorna linhas: %1").arg(sql));
    Firebird::IMessageMetadata* inDescribed = c.statement->getInputMetadata(st);
    std::unique_ptr<FbInputMessage> input;
    try {
        input =
            std::make_unique<FbInputMessage>(*s.library, s.attachment, c.transaction, inDescribed, params);
    } catch (...) {
        inDescribed->release();
        throw;
    }
    inDescribed->release();
    c.metadata = c.statement->getOutputMetadata(st);
    c.row.assign(c.metadata->getMessageLength(st), 0);
    const unsigned count = c.metadata->getCount(st);
    for (unsigned i = 0; i < count; ++i)
        c.names.push_back(QString::fromUtf8(c.metadata->getAlias(st, i)));
    ++s.executed;
    c.resultSet =
        c.statement->openCursor(st, c.transaction, input->metadata(), input->buffer(), c.metadata, 0);
}

} // namespace

FbConnection::FbConnection() = default;

FbConnection::~FbConnection()
{
    try {
        close();
    } catch (const FbError&) {
    }
}

FbSession& FbConnection::session() const
{
    if (!m_session)
        throw FbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return *m_session;
}

void FbConnection::open(const FbConnectionSettings& settings)
{
    close();
    m_settings = settings;
    FbLibrary& library = FbLibrary::load(settings.libraryFile);
    // The attach's own timeout starts only once the server took the connection.
    if (!settings.embedded)
        ContatoServidor::conferir(settings.database, settings.connectTimeoutSeconds);
    // Another system user's engine on the same file is refused before the engine opens it.
    std::unique_ptr<TravaBancoLocal> trava =
        settings.embedded ? std::make_unique<TravaBancoLocal>(settings.database) : nullptr;
    const std::vector<unsigned char> dpb = buildDpb(library, settings, {});
    Firebird::IAttachment* attachment = fbCall(library, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IProvider* provider = library.provider();
        try {
            auto* a = provider->attachDatabase(st, settings.database.toUtf8().constData(),
                                               unsigned(dpb.size()), dpb.data());
            provider->release();
            return a;
        } catch (...) {
            provider->release();
            // The engine took the signals also when it refused the file.
            FbLibrary::devolverSinais();
            throw;
        }
    });
    FbLibrary::devolverSinais();
    m_session = std::make_unique<FbSession>();
    m_session->library = &library;
    m_session->attachment = attachment;
    m_trava = std::move(trava);
}

void FbConnection::close()
{
    if (!m_session)
        return;
    const std::unique_ptr<TravaBancoLocal> trava = std::move(m_trava); // let go once detached
    std::unique_ptr<FbSession> s = std::move(m_session);
    s->releaseCursors();
    s->discardStatements();
    FbStatus status(*s->library);
    try {
        if (s->transaction)
            s->transaction->rollback(status.get());
    } catch (const Firebird::FbException&) {
        s->transaction->release();
    }
    s->transaction = nullptr;
    try {
        s->attachment->detach(status.get());
    } catch (const Firebird::FbException& e) {
        s->attachment->release();
        throw fbErrorFromStatus(*s->library, e.getStatus());
    }
}

void FbConnection::dropDatabase()
{
    FbSession& s = session();
    if (s.transaction)
        rollback();
    s.releaseCursors();
    s.discardStatements();
    fbCall(*s.library, [&](Firebird::ThrowStatusWrapper* st) { s.attachment->dropDatabase(st); });
    m_session.reset(); // dropDatabase released the attachment
    m_trava.reset();
}

bool FbConnection::isOpen() const
{
    return m_session != nullptr;
}

FbConnection::StatementCounts FbConnection::statementCounts() const
{
    return m_session ? StatementCounts{m_session->prepared, m_session->executed} : StatementCounts{};
}

bool FbConnection::inTransaction() const
{
    return m_session && m_session->transaction;
}

void FbConnection::startTransaction(unsigned lockTimeoutSeconds)
{
    FbSession& s = session();
    if (s.transaction)
        throw FbError(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    s.transaction = s.startTransaction(lockTimeoutSeconds);
}

void FbConnection::commit()
{
    FbSession& s = session();
    if (!s.transaction)
        throw FbError(QStringLiteral("Não há transação ativa para confirmar."));
    s.releaseCursors(s.transaction);
    fbCall(*s.library, [&](Firebird::ThrowStatusWrapper* st) { s.transaction->commit(st); });
    s.transaction = nullptr;
}

void FbConnection::rollback()
{
    FbSession& s = session();
    if (!s.transaction)
        throw FbError(QStringLiteral("Não há transação ativa para desfazer."));
    s.releaseCursors(s.transaction);
    Firebird::ITransaction* tx = s.transaction;
    s.transaction = nullptr; // gone whatever rollback says
    try {
        fbCall(*s.library, [&](Firebird::ThrowStatusWrapper* st) { tx->rollback(st); });
    } catch (const FbError&) {
        tx->release();
        throw;
    }
}

int FbConnection::execute(const QString& sql, const QVariantMap& params)
{
    const FbNamedParams::Bound bound = FbNamedParams::bind(sql, params);
    return execute(bound.sql, bound.values);
}

FbResultSet FbConnection::query(const QString& sql, const QVariantMap& params)
{
    const FbNamedParams::Bound bound = FbNamedParams::bind(sql, params);
    return query(bound.sql, bound.values);
}

int FbConnection::executeInOwnTransaction(const QString& sql, const QVariantMap& params)
{
    const FbNamedParams::Bound bound = FbNamedParams::bind(sql, params);
    return executeIn(bound.sql, bound.values, true);
}

int FbConnection::execute(const QString& sql, const QVariantList& params)
{
    return executeIn(sql, params, !inTransaction());
}

int FbConnection::executeIn(const QString& sql, const QVariantList& params, bool own)
{
    FbSession& s = session();
    Firebird::ITransaction* tx = own ? s.startTransaction() : s.transaction;
    try {
        const int affected = fbCall(*s.library, [&](Firebird::ThrowStatusWrapper* st) {
            Firebird::IStatement* stmt = s.prepare(st, tx, sql);
            try {
                Firebird::IMessageMetadata* inDescribed = stmt->getInputMetadata(st);
                FbInputMessage input(*s.library, s.attachment, tx, inDescribed, params);
                inDescribed->release();
                ++s.executed;
                if (stmt->getFlags(st) & Firebird::IStatement::FLAG_HAS_CURSOR) {
                    Firebird::IResultSet* rs =
                        stmt->openCursor(st, tx, input.metadata(), input.buffer(), nullptr, 0);
                    rs->close(st);
                } else {
                    Firebird::IMessageMetadata* out = stmt->getOutputMetadata(st);
                    std::vector<unsigned char> outBuffer(out->getMessageLength(st));
                    try {
                        stmt->execute(st, tx, input.metadata(), input.buffer(), out, outBuffer.data());
                    } catch (...) {
                        out->release();
                        throw;
                    }
                    out->release();
                }
                const auto n = int(stmt->getAffectedRecords(st));
                s.giveBack(stmt);
                return n;
            } catch (...) {
                s.dropStatement(stmt);
                throw;
            }
        });
        if (own)
            fbCall(*s.library, [&](Firebird::ThrowStatusWrapper* st) { tx->commit(st); });
        return affected;
    } catch (...) {
        if (own) {
            FbStatus status(*s.library);
            try {
                tx->rollback(status.get());
            } catch (const Firebird::FbException&) {
                tx->release();
            }
        }
        throw;
    }
}

FbResultSet FbConnection::query(const QString& sql, const QVariantList& params)
{
    FbSession& s = session();
    auto cursor = std::make_unique<FbCursor>();
    cursor->ownsTransaction = !s.transaction;
    cursor->transaction = s.transaction ? s.transaction : s.startTransaction();
    cursor->session = &s;
    s.cursors.insert(cursor.get());
    // From here on the cursor releases whatever it holds, on every path.
    fbCall(*s.library, [&](Firebird::ThrowStatusWrapper* st) {
        FbCursor& c = *cursor;
        c.statement = s.prepare(st, c.transaction, sql);
        // A statement that failed is not lent again.
        try {
            openCursor(st, s, c, sql, params);
        } catch (...) {
            s.dropStatement(std::exchange(c.statement, nullptr));
            throw;
        }
    });
    return FbResultSet(std::move(cursor));
}

qint64 FbConnection::nextGeneratorValue(const QString& generator, int step)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(generator).hasMatch())
        throw FbError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    FbResultSet rs =
        query(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step));
    rs.next();
    const qint64 value = rs.value(0).toLongLong();
    rs.close();
    return value;
}

void FbConnection::createDatabase(const FbConnectionSettings& settings, const QString& charset,
                                  bool forcedWrites)
{
    FbLibrary& library = FbLibrary::load(settings.libraryFile);
    const std::vector<unsigned char> dpb =
        buildDpb(library, settings, charset.isEmpty() ? QStringLiteral("NONE") : charset, forcedWrites);
    fbCall(library, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IProvider* provider = library.provider();
        try {
            Firebird::IAttachment* a = provider->createDatabase(st, settings.database.toUtf8().constData(),
                                                                unsigned(dpb.size()), dpb.data());
            a->detach(st);
            FbLibrary::devolverSinais();
        } catch (...) {
            provider->release();
            FbLibrary::devolverSinais();
            throw;
        }
        provider->release();
    });
}
