/*
 * Qt versions of the window's dialogs: file choosers for the pdf and for book plans, an overwrite
 * question, error and cannot-open messages, and the completion dialog Tfrmwc. Each chooser returns
 * an empty string when cancelled. Opening a file or folder goes through Open, and OpenOrSay
 * reports a failure with ShowCannotOpen. Tfrmwc gets that behaviour as a callback, so its buttons
 * open things without knowing the Dialogs object.
 */
#include "app/dialogs.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "quorvel/version.h"

namespace quorvel::app {
namespace {

// The dialogs' words in the window's catalogue.
QString Words(const char* source) { return QCoreApplication::translate("Quorvel", source); }

}  // namespace

QString QtDialogs::SaveFile(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Words("Pdf file (*.pdf)"));
  // A name typed without an extension gets .pdf appended.
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setDirectory(folder);
  // The window asks about existing files itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  // Empty when the dialog is cancelled or no file was chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString QtDialogs::OpenPlan(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, Words("Open a book plan"), folder,
                                      Words("Book plan (*.toml)"));
}

QString QtDialogs::SavePlan(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, Words("Save the book plan"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Words("Book plan (*.toml)"));
  dialog.setDefaultSuffix(QStringLiteral("toml"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// Escape counts as Cancel, so only an explicit Ok returns true.
bool QtDialogs::ConfirmOverwrite(QWidget* parent) {
  QMessageBox box(QMessageBox::NoIcon, Words("Information"),
                  Words("File is exists,Override it or not?"),
                  QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QString::fromLatin1(quorvel::kAppTitle), text);
}

void QtDialogs::ShowCompletion(QWidget* parent, const QString& pdf, const QString& cover,
                               const QStringList& summary) {
  // Tfrmwc's open requests go through OpenOrSay with this object, so a failure shows the warning
  // over parent.
  Tfrmwc dialog(
      parent, pdf, [this, parent](const QUrl& url) { OpenOrSay(*this, parent, url); }, cover,
      summary);
  dialog.exec();
}

bool QtDialogs::Open(const QUrl& url) { return QDesktopServices::openUrl(url); }

void QtDialogs::ShowCannotOpen(QWidget* parent, const QString& target) {
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(quorvel::kAppTitle),
                  Words("The desktop has no program to open this:\n\n%1").arg(target),
                  QMessageBox::Ok, parent);
  // The path or address can be selected and copied.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

// Local files are shown as paths, and other addresses as the full URL.
void OpenOrSay(Dialogs& dialogs, QWidget* parent, const QUrl& url) {
  if (!dialogs.Open(url)) {
    dialogs.ShowCannotOpen(parent, url.isLocalFile() ? url.toLocalFile() : url.toString());
  }
}

// Three buttons are always made. When a cover path is given, Open Cover is inserted at position 1,
// between Open and Open Folder.
Tfrmwc::Tfrmwc(QWidget* parent, QString pdf, std::function<void(const QUrl&)> open, QString cover,
               const QStringList& summary)
    : QDialog(parent), pdf_(std::move(pdf)), cover_(std::move(cover)), open_(std::move(open)) {
  setObjectName(QStringLiteral("frmwc"));
  setWindowTitle(QStringLiteral("Quorvel"));
  auto* label = new QLabel(tr("Completed !!!"), this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setPointSize(12);
  font.setBold(true);
  label->setFont(font);
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {QT_TR_NOOP("Open"), QT_TR_NOOP("Open Folder"), QT_TR_NOOP("Close")};
  const char* names[] = {"Button1", "Button2", "Button3"};
  // Handlers, captions and object names are paired by index in the loop below.
  void (Tfrmwc::*handlers[])() = {&Tfrmwc::Button1Click, &Tfrmwc::Button2Click,
                                  &Tfrmwc::Button3Click};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(tr(captions[i]), this);
    button->setObjectName(QString::fromLatin1(names[i]));
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, handlers[i]);
  }
  if (!cover_.isEmpty()) {
    auto* button = new QPushButton(tr("Open Cover"), this);
    button->setObjectName(QStringLiteral("Button4"));
    buttons->insertWidget(1, button);
    connect(button, &QPushButton::clicked, this, [this] {
      open_(QUrl::fromLocalFile(cover_));
      accept();
    });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  // The facts label appears only when there is a cover or a summary to show.
  if (!cover_.isEmpty() || !summary.isEmpty()) {
    // Where the files went and what the print summary says of them, selectable to copy.
    QStringList lines{tr("Book: %1").arg(pdf_)};
    if (!cover_.isEmpty()) lines << tr("Cover: %1").arg(cover_);
    // The empty string leaves a blank line between the paths and the summary.
    if (!summary.isEmpty()) lines << QString() << summary;
    auto* facts = new QLabel(lines.join(QLatin1Char('\n')), this);
    facts->setObjectName(QStringLiteral("lbl_facts"));
    facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(facts);
  }
  layout->addLayout(buttons);
  // At least the classic size, larger where the captions need it.
  setMinimumSize(299, 108);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
}

// Only '/' is looked for: "/a/b.pdf" gives "/a", "/b.pdf" gives "/", and "b.pdf" gives ".".
QString Tfrmwc::FolderOf(const QString& file) {
  qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return file.left(slash);
}

// Each button closes the dialog after calling open_, whether or not the open worked.
void Tfrmwc::Button1Click() {
  open_(QUrl::fromLocalFile(pdf_));
  accept();
}

void Tfrmwc::Button2Click() {
  open_(QUrl::fromLocalFile(FolderOf(pdf_)));
  accept();
}

void Tfrmwc::Button3Click() { accept(); }

}  // namespace quorvel::app
