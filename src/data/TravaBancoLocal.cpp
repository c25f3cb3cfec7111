/*
 * Marks a database file with a shared OFD read lock on one byte chosen by hashing the Firebird
 * lock folder, and refuses the file while another folder's byte is locked. The constructor takes
 * its own byte first, then probes the rest of the marking range. On a collision it drops its byte,
 * sleeps a random while and retries, up to kTentativas times, before throwing FbError. The
 * descriptor holding the lock stays open in m_arquivo until the destructor closes it.
 */
#include "data/TravaBancoLocal.h"

#include "data/AmbienteFirebird.h"
#include "data/FbError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <ibase.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes that mark the file: 2^40 of them from 2^62 on, far past any database's end.
constexpr off_t kInicio = off_t(1) << 62;
constexpr off_t kTamanho = off_t(1) << 40;
// Two folders that arrive at the same moment may both see the other: each steps back and tries again.
constexpr int kTentativas = 4;

off_t byteDaPasta(const QString& pasta)
{
    // The canonical path is empty for a folder that does not exist; the cleaned absolute path is
    // used instead, so one folder written two ways still picks one byte.
    QString canonica = QFileInfo(pasta).canonicalFilePath();
    if (canonica.isEmpty())
        canonica = QDir::cleanPath(QDir(pasta).absolutePath());
    const QByteArray resumo =
        QCryptographicHash::hash(QFile::encodeName(canonica), QCryptographicHash::Sha256);
    off_t deslocamento = 0;
    // The first five hash bytes give a 40-bit offset, 0..2^40-1, so the byte always lies inside
    // [kInicio, kInicio + kTamanho).
    for (int i = 0; i < 5; ++i)
        deslocamento = (deslocamento << 8) | off_t(static_cast<unsigned char>(resumo[i]));
    return kInicio + deslocamento;
}

bool trancar(int arquivo, short tipo, off_t inicio, off_t tamanho)
{
    struct flock trava
    {
    };
    trava.l_type = tipo;
    trava.l_whence = SEEK_SET;
    trava.l_start = inicio;
    trava.l_len = tamanho;
    return ::fcntl(arquivo, F_OFD_SETLK, &trava) == 0;
}

// Whether a process of another open file holds a lock in the range.
bool ocupado(int arquivo, off_t inicio, off_t tamanho)
{
    if (tamanho <= 0)
        return false;
    struct flock trava
    {
    };
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    trava.l_start = inicio;
    trava.l_len = tamanho;
    return ::fcntl(arquivo, F_OFD_GETLK, &trava) == 0 && trava.l_type != F_UNLCK;
}

} // namespace

TravaBancoLocal::TravaBancoLocal(const QString& banco)
{
    const int arquivo =
        ::open(QFile::encodeName(banco).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (arquivo < 0)
        return;
    struct stat dados
    {
    };
    if (::fstat(arquivo, &dados) != 0 || !S_ISREG(dados.st_mode)) {
        ::close(arquivo);
        return;
    }
    const off_t meu = byteDaPasta(AmbienteFirebird::pastaTravas());
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        if (!trancar(arquivo, F_RDLCK, meu, 1)) {
            // A system without these locks (EINVAL) shares the file as the engine alone does.
            ::close(arquivo);
            return;
        }
        // The two ranges cover the whole marking range except the own byte: with meu = kInicio + 5
        // they are 5 bytes from kInicio and kTamanho - 6 bytes from meu + 1; a zero-length first
        // range (meu = kInicio) counts as free.
        if (!ocupado(arquivo, kInicio, meu - kInicio) &&
            !ocupado(arquivo, meu + 1, kInicio + kTamanho - meu - 1)) {
            m_arquivo = arquivo;
            return;
        }
        // The own byte is dropped before sleeping, so a contender that arrived at the same moment
        // can find the range clear; the sleep lasts 20..79 ms.
        trancar(arquivo, F_UNLCK, meu, 1);
        if (tentativa + 1 < kTentativas)
            QThread::msleep(20 + QRandomGenerator::global()->bounded(60));
    }
    ::close(arquivo);
    FbError erro(QStringLiteral("O arquivo %1 está aberto pelo Firebird de outra pasta de travas (a deste "
                                "processo é %2).")
                     .arg(banco, QDir::cleanPath(AmbienteFirebird::pastaTravas())),
                 {isc_already_opened});
    erro.definirExplicacao(explicacao(banco));
    throw erro;
}

TravaBancoLocal::~TravaBancoLocal()
{
    if (m_arquivo >= 0)
        ::close(m_arquivo);
}

QString TravaBancoLocal::explicacao(const QString& banco)
{
    return QStringLiteral(
               "O banco de dados %1 está em uso pelo Rotulim de outro usuário do sistema (ou por um programa "
               "com outra pasta de travas do Firebird). Dois usuários não podem usar o mesmo banco local ao "
               "mesmo tempo: um desfaria o trabalho do outro. Feche o Rotulim do outro usuário e tente de "
               "novo; para vários usuários ou computadores usarem o banco ao mesmo tempo, use um servidor "
               "Firebird (CONEXAO=Servidor no arquivo rotulim.ini).")
        .arg(banco);
}
