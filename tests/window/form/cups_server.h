#pragma once

#include <QProcess>
#include <QSet>
#include <QString>

namespace lantavue::test {

// A CUPS scheduler of the tests' own: its configuration, spool, logs and socket live in one
// folder (wiped at start; one under /tmp when the unprivileged filters could not reach the one
// given), and it has one PDF queue whose files land in that folder too; more queues over the
// same PDF printer can be added. The PDF printer's backend only reads its settings from
// /etc/cups, so the scheduler runs in a private mount namespace that shows the folder's
// configuration there; the system's own CUPS and its files are never touched.
class CupsServer {
public:
  static constexpr const char* kQueue = "LantavuePDF";
  static constexpr const char* kQueuePpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

  explicit CupsServer(const QString& root);
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  bool running() const { return failure_.isEmpty(); }
  // Why the server is not running, for the skip message.
  QString failure() const { return failure_; }
  QString socketPath() const { return socket_; }

  // A queue over the PDF printer with the PDF printer's own PPD, except that its default
  // resolution is `keyword` ("600x300dpi"), or that it names no resolution at all for an empty
  // keyword. False, with the reason in `failure`, when it cannot be added.
  bool addPpdQueue(const QString& name, const QString& keyword, QString& failure);
  // A queue without a PPD; `resolution` is its IPP printer-resolution-default ("118x59dpcm"),
  // or empty for none. Such a queue passes the program's PDF on unconverted, which the PDF
  // printer takes for a blank page, so it is for asking CUPS, not for printing. False, with the
  // reason in `failure`, when it cannot be added.
  bool addRawQueue(const QString& name, const QString& resolution, QString& failure);

  // The next PDF the queue writes, once every job has left the queue; empty (with the scheduler's
  // complaints in `failure`) when none comes within a minute.
  QString nextPdf(QString& failure);

private:
  bool start();
  bool writeConfiguration();
  bool addQueue(const QString& name, const QStringList& settings, QString& failure);
  QString errorLogTail() const;

  bool madeRoot_ = false; // a folder under /tmp, removed with the server
  QString root_;
  QString socket_;
  QString failure_;
  QProcess cupsd_;
  QSet<QString> seenPdfs_;
};

} // namespace lantavue::test
