#include "cups_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace lantavue::test {

namespace {

const char* const kPdfPpd = CupsServer::kQueuePpd;
const char* const kPdfBackend = "/usr/lib/cups/backend/cups-pdf";

bool writeFile(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(text.toUtf8()) == text.toUtf8().size();
}

// Runs a CUPS client tool; its error text, or empty on success.
QString runTool(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.start(program, arguments);
  if (!tool.waitForFinished(30000))
    return program + QStringLiteral(" did not finish");
  if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
    return program + QStringLiteral(": ") + QString::fromLocal8Bit(tool.readAllStandardError());
  return {};
}

QString toolOutput(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.start(program, arguments);
  tool.waitForFinished(30000);
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// Whether a user other than the owner may pass through every folder above `path` that exists:
// the filters run as the unprivileged lp user and must reach the spool and the output.
bool reachableByOthers(const QString& path) {
  for (QDir dir = QFileInfo(path).absoluteDir();;
       dir = QFileInfo(dir.absolutePath()).absoluteDir()) {
    struct stat st;
    if (::stat(QFile::encodeName(dir.absolutePath()).constData(), &st) == 0 &&
        !(st.st_mode & S_IXOTH))
      return false;
    if (dir.isRoot())
      return true;
  }
}

// A folder of the scheduler's own under /tmp, for a build tree that lp cannot reach (a clone
// in a folder made by mktemp -d, which only its owner may enter).
QString reachableRoot(const QString& root, bool& made) {
  made = false;
  if (reachableByOthers(root))
    return root;
  char pattern[] = "/tmp/lantavue-cups-XXXXXX";
  if (!mkdtemp(pattern))
    return root;
  chmod(pattern, 0755);
  made = true;
  return QFile::decodeName(pattern);
}

} // namespace

CupsServer::CupsServer(const QString& root) : root_(reachableRoot(root, madeRoot_)) {
  if (!start() && cupsd_.state() != QProcess::NotRunning) {
    cupsd_.terminate();
    cupsd_.waitForFinished(10000);
  }
}

CupsServer::~CupsServer() {
  if (cupsd_.state() != QProcess::NotRunning) {
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
      cupsd_.kill();
      cupsd_.waitForFinished(5000);
    }
  }
  if (madeRoot_)
    QDir(root_).removeRecursively();
}

bool CupsServer::start() {
  if (geteuid() != 0) {
    failure_ = QStringLiteral("the PDF printer's backend and the private mount need root");
    return false;
  }
  if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(kPdfBackend) ||
      !QFile::exists(kPdfPpd) || !QDir(QStringLiteral("/etc/cups")).exists()) {
    failure_ = QStringLiteral("cups and printer-driver-cups-pdf are not installed");
    return false;
  }
  if (!writeConfiguration())
    return false;

  // The mount is private to the scheduler and everything it starts, and goes with it.
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  cupsd_.setStandardOutputFile(root_ + QStringLiteral("/log/cupsd.out"));
  cupsd_.start(QStringLiteral("unshare"),
               {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount --bind \"$0/conf\" /etc/cups && exec /usr/sbin/cupsd -f "
                               "-c \"$0/conf/cupsd.conf\" -s \"$0/conf/cups-files.conf\""),
                root_});
  if (!cupsd_.waitForStarted(10000)) {
    failure_ = QStringLiteral("unshare cannot be started: ") + cupsd_.errorString();
    return false;
  }
  const QDeadlineTimer deadline(15000);
  const QStringList ask{QStringLiteral("-h"), socket_, QStringLiteral("-r")};
  while (!toolOutput(QStringLiteral("lpstat"), ask)
              .startsWith(QLatin1String("scheduler is running"))) {
    if (cupsd_.state() == QProcess::NotRunning || deadline.hasExpired()) {
      QFile out(root_ + QStringLiteral("/log/cupsd.out"));
      out.open(QIODevice::ReadOnly);
      failure_ = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(out.readAll()) +
                 errorLogTail();
      return false;
    }
    QThread::msleep(50);
  }
  return addQueue(QLatin1String(kQueue), {QStringLiteral("-P"), QLatin1String(kPdfPpd)}, failure_);
}

bool CupsServer::writeConfiguration() {
  QDir(root_).removeRecursively();
  for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "out", "pdf-spool"}) {
    if (!QDir().mkpath(root_ + QLatin1Char('/') + QLatin1String(sub))) {
      failure_ = QStringLiteral("cannot make ") + root_;
      return false;
    }
  }
  // The filters run as the unprivileged lp user and need a shared scratch folder.
  chmod(QFile::encodeName(root_ + QStringLiteral("/tmp")).constData(), 01777);

  // A socket path must fit in sockaddr_un; a deep build tree gets a short one in /tmp.
  socket_ = root_ + QStringLiteral("/cupsd.sock");
  if (QFile::encodeName(socket_).size() > 100) {
    char pattern[] = "/tmp/lantavue-cups-XXXXXX";
    const char* dir = mkdtemp(pattern);
    socket_ = QFile::decodeName(dir ? dir : "/tmp") + QStringLiteral("/cupsd.sock");
  }

  const QString conf = root_ + QStringLiteral("/conf/");
  const bool written =
      writeFile(conf + QStringLiteral("cups-files.conf"),
                QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                               "CacheDir %1/cache\nStateDir %1/state\n"
                               "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                               "PageLog %1/log/page_log\nSystemGroup root\n")
                    .arg(root_)) &&
      writeFile(conf + QStringLiteral("cupsd.conf"),
                QStringLiteral("Listen %1\nBrowsing No\nWebInterface No\nLogLevel info\n"
                               "DefaultAuthType None\nErrorPolicy abort-job\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                               "  </Limit>\n</Policy>\n")
                    .arg(socket_)) &&
      // Images are kept at the resolution they were printed at and pages are never turned by
      // guessing, so the PDF shows exactly the dots the program sent.
      writeFile(conf + QStringLiteral("cups-pdf.conf"),
                QStringLiteral(
                    "Out %1/out\nAnonDirName %1/out\nSpool %1/pdf-spool\nLog %1/log\nLogType 1\n"
                    "Grp root\nUserUMask 0022\nLabel 1\n"
                    "GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER "
                    "-sDEVICE=pdfwrite -sOutputFile=\"%s\" -dAutoRotatePages=/None "
                    "-dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode "
                    "-dDownsampleColorImages=false -dDownsampleGrayImages=false "
                    "-dDownsampleMonoImages=false -c -f %s\n")
                    .arg(root_));
  if (!written)
    failure_ = QStringLiteral("cannot write the configuration in ") + root_;
  return written;
}

bool CupsServer::addQueue(const QString& name, const QStringList& settings, QString& failure) {
  const QString error =
      runTool(QStringLiteral("lpadmin"),
              QStringList{QStringLiteral("-h"), socket_, QStringLiteral("-p"), name,
                          QStringLiteral("-v"), QStringLiteral("cups-pdf:/")} +
                  settings + QStringList{QStringLiteral("-E")});
  // lpadmin warns that printer drivers are deprecated, and still adds the queue.
  const QStringList queues =
      toolOutput(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket_, QStringLiteral("-p")})
          .split(QLatin1Char('\n'));
  for (const QString& line : queues)
    if (line.section(QLatin1Char(' '), 1, 1) == name)
      return true;
  failure = QStringLiteral("the queue %1 cannot be added: %2").arg(name, error);
  return false;
}

bool CupsServer::addPpdQueue(const QString& name, const QString& keyword, QString& failure) {
  QFile original{QLatin1String(kPdfPpd)};
  if (!original.open(QIODevice::ReadOnly)) {
    failure = QStringLiteral("cannot read ") + QLatin1String(kPdfPpd);
    return false;
  }
  // The new default is one more choice, which sets nothing: the PDF printer's pages do not
  // depend on it. Without a keyword the resolution option goes altogether.
  QString ppd = QString::fromLatin1(original.readAll());
  const QRegularExpression option(
      QStringLiteral("^\\*OpenUI \\*Resolution.*^\\*DefaultResolution:[^\n]*$.*"
                     "^\\*CloseUI: \\*Resolution$"),
      QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression defaultLine(QStringLiteral("^\\*DefaultResolution:[^\n]*$"),
                                       QRegularExpression::MultilineOption);
  if (!ppd.contains(option)) {
    failure = QStringLiteral("the PDF printer's PPD has no resolution option with a default");
    return false;
  }
  if (keyword.isEmpty())
    ppd.remove(option);
  else
    ppd.replace(defaultLine,
                QStringLiteral("*DefaultResolution: %1\n*Resolution %1/%1: \"\"").arg(keyword));
  const QString path = root_ + QStringLiteral("/conf/") + name + QStringLiteral(".source.ppd");
  if (!writeFile(path, ppd)) {
    failure = QStringLiteral("cannot write ") + path;
    return false;
  }
  return addQueue(name, {QStringLiteral("-P"), path}, failure);
}

bool CupsServer::addRawQueue(const QString& name, const QString& resolution, QString& failure) {
  QStringList settings;
  if (!resolution.isEmpty())
    settings << QStringLiteral("-o") << QStringLiteral("printer-resolution-default=") + resolution;
  return addQueue(name, settings, failure);
}

QString CupsServer::nextPdf(QString& failure) {
  const QDeadlineTimer deadline(60000);
  const QStringList pending{QStringLiteral("-h"), socket_, QStringLiteral("-W"),
                            QStringLiteral("not-completed"), QStringLiteral("-o")};
  while (!deadline.hasExpired()) {
    if (toolOutput(QStringLiteral("lpstat"), pending).trimmed().isEmpty()) {
      const QStringList pdfs =
          QDir(root_ + QStringLiteral("/out")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
      for (const QString& name : pdfs) {
        if (!seenPdfs_.contains(name)) {
          seenPdfs_.insert(name);
          return root_ + QStringLiteral("/out/") + name;
        }
      }
    }
    QThread::msleep(100);
  }
  failure = QStringLiteral("no PDF came out of the queue") + errorLogTail();
  return {};
}

QString CupsServer::errorLogTail() const {
  QFile log(root_ + QStringLiteral("/log/error_log"));
  if (!log.open(QIODevice::ReadOnly))
    return {};
  const QByteArray text = log.readAll();
  return QStringLiteral("\nerror_log:\n") + QString::fromLocal8Bit(text.right(3000));
}

} // namespace lantavue::test
