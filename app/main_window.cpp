#include "app/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "app/page_painter.h"
#include "banks/builtin_banks.h"
#include "pages/cover.h"
#include "pages/job.h"
#include "pages/locations.h"
#include "pages/manifest.h"
#include "pages/option_schema.h"
#include "pages/output_name.h"
#include "pages/plan_file.h"
#include "pages/print_summary.h"
#include "pages/printer.h"
#include "puzzle/random.h"
#include "report/numbers.h"
#include "report/streams.h"
#include "report/temporary_files.h"
#include "text/catalogue.h"

namespace quorvel::app {
namespace {

// Progress of a run shown in the progress box; lets the window catch up between pages.
class WindowProgress : public report::Progress {
 public:
  WindowProgress(QWidget* window, QGroupBox* box, QProgressBar* bar)
      : window_(window), box_(box), bar_(bar) {}
  void SetCaption(const std::string& caption) override {
    box_->setTitle(QString::fromStdString(caption));
  }
  void SetPosition(int position) override { bar_->setValue(position); }
  void ProcessEvents() override { QApplication::processEvents(); }
  void Repaint() override { window_->repaint(); }

 private:
  QWidget* window_;
  QGroupBox* box_;
  QProgressBar* bar_;
};

// A radio button of `group` carrying `value`, the option's value as the option table reads it.
QRadioButton* AddRadio(QWidget* parent, QButtonGroup* group, int id, const QString& caption,
                       const std::string& value) {
  auto* button = new QRadioButton(caption, parent);
  button->setProperty("value", QString::fromStdString(value));
  group->addButton(button, id);
  return button;
}

// The preview pictures' size, in device-independent pixels.
constexpr int kPreviewWidth = 409, kPreviewHeight = 527;

}  // namespace

const std::vector<TForm1::PaperChoice>& TForm1::Papers() {
  static const std::vector<PaperChoice> papers = {{QT_TR_NOOP("Letter (8.5 x 11 in)"), 8.5, 11},
                                                  {QT_TR_NOOP("A4 (8.27 x 11.69 in)"), 8.27, 11.69},
                                                  {QT_TR_NOOP("A5 (5.83 x 8.27 in)"), 5.83, 8.27},
                                                  {QT_TR_NOOP("5 x 8 in"), 5, 8},
                                                  {QT_TR_NOOP("5.5 x 8.5 in"), 5.5, 8.5},
                                                  {QT_TR_NOOP("6 x 9 in"), 6, 9},
                                                  {QT_TR_NOOP("6.14 x 9.21 in"), 6.14, 9.21},
                                                  {QT_TR_NOOP("7 x 10 in"), 7, 10},
                                                  {QT_TR_NOOP("8 x 10 in"), 8, 10},
                                                  {QT_TR_NOOP("8.25 x 11 in"), 8.25, 11}};
  return papers;
}

TForm1::TForm1(std::unique_ptr<Dialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>()) {
  setObjectName(QStringLiteral("Form1"));
  BuildControls();
  FormCreate();
  OptionsChanged();
  // It opens as large as its columns, within the screen's room.
  auto* content = findChild<QWidget*>(QStringLiteral("content"));
  auto* scroll = findChild<QScrollArea*>(QStringLiteral("scroll"));
  const QSize wanted =
      content->sizeHint() + QSize(scroll->verticalScrollBar()->sizeHint().width(),
                                  scroll->horizontalScrollBar()->sizeHint().height());
  const QSize room = screen() ? screen()->availableGeometry().size() : wanted;
  resize(wanted.boundedTo(room));
}

TForm1::~TForm1() = default;

// The preview pictures, one a page kind, stacked in one place.
QWidget* TForm1::BuildPreviews() {
  auto* previews = new QWidget(this);
  previews->setObjectName(QStringLiteral("previews"));
  previews->setFixedSize(kPreviewWidth, kPreviewHeight);
  for (QLabel** label : {&Image1, &Imagea1c, &Image2, &Image4, &Image5}) {
    *label = new QLabel(previews);
    (*label)->setGeometry(0, 0, kPreviewWidth, kPreviewHeight);
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->hide();
  }
  Image1->setObjectName(QStringLiteral("Image1"));
  Imagea1c->setObjectName(QStringLiteral("Imagea1c"));
  Image2->setObjectName(QStringLiteral("Image2"));
  Image4->setObjectName(QStringLiteral("Image4"));
  Image5->setObjectName(QStringLiteral("Image5"));
  // One line under the pictures: the book's pages and puzzles, and for a print file its spine
  // and what the printer's rules say of its page count.
  auto* column = new QWidget(this);
  column->setObjectName(QStringLiteral("preview_column"));
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(previews);
  // Any page of the book, as it will print.
  auto* picker = new QHBoxLayout;
  auto* page_label = new QLabel(tr("Page of the book:"), column);
  sb_page = new QSpinBox(column);
  sb_page->setObjectName(QStringLiteral("sb_page"));
  sb_page->setRange(1, 1);
  page_label->setBuddy(sb_page);
  lbl_page_count = new QLabel(column);
  lbl_page_count->setObjectName(QStringLiteral("lbl_page_count"));
  picker->addWidget(page_label);
  picker->addWidget(sb_page);
  picker->addWidget(lbl_page_count);
  picker->addStretch();
  // The page at its printed size, in a window of its own.
  btn_zoom = new QPushButton(tr("Actual size..."), column);
  btn_zoom->setObjectName(QStringLiteral("btn_zoom"));
  connect(btn_zoom, &QPushButton::clicked, this, [this] { ShowActualSize(); });
  picker->addWidget(btn_zoom);
  connect(sb_page, &QSpinBox::valueChanged, this, [this](int page) { ShowPreviewPage(page); });
  layout->addLayout(picker);
  lbl_summary = new QLabel(column);
  lbl_summary->setObjectName(QStringLiteral("lbl_summary"));
  lbl_summary->setWordWrap(true);
  lbl_summary->setFixedWidth(kPreviewWidth);
  layout->addWidget(lbl_summary);
  layout->addStretch();
  return column;
}

// The number of pages, the Standard and Samurai tabs and the level.
void TForm1::BuildPuzzleChoices() {
  GroupBox1 = new QGroupBox(tr("Number of Pages (Max:200)"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  UpDown1 = new QSpinBox(GroupBox1);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setRange(1, 200);
  UpDown1->setValue(20);
  auto* pages_layout = new QHBoxLayout(GroupBox1);
  pages_layout->addWidget(UpDown1);
  pages_layout->addStretch();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto* standard = new QWidget();
  standard->setObjectName(QStringLiteral("TabSheet1"));
  auto* samurai = new QWidget();
  samurai->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(standard, tr("Standard Sudoku"));
  PageControl1->addTab(samurai, tr("Samurai Sudoku"));

  manygroup = new QGroupBox(tr("Puzzles per page"), standard);
  manygroup->setObjectName(QStringLiteral("manygroup"));
  many_buttons_ = new QButtonGroup(this);
  many_buttons_->setObjectName(QStringLiteral("many_buttons"));
  // Two columns: items 0 and 1 on the left, item 2 on the right above the check box.
  auto* many_layout = new QGridLayout(manygroup);
  many_layout->addWidget(AddRadio(manygroup, many_buttons_, 0, tr("1 puzzle per page"), "1"), 0, 0);
  many_layout->addWidget(AddRadio(manygroup, many_buttons_, 1, tr("2 puzzles per page"), "2"), 1,
                         0);
  many_layout->addWidget(AddRadio(manygroup, many_buttons_, 2, tr("4 puzzles per page"), "4"), 0,
                         1);
  many_buttons_->button(0)->setChecked(true);
  cbk_candidates = new QCheckBox(tr("Print Candidates"), manygroup);
  cbk_candidates->setObjectName(QStringLiteral("cbk_candidates"));
  many_layout->addWidget(cbk_candidates, 1, 1);
  auto* standard_layout = new QVBoxLayout(standard);
  standard_layout->addWidget(manygroup);
  RadioButton1 = new QRadioButton(tr("1 puzzle per page"), samurai);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setChecked(true);
  auto* samurai_layout = new QVBoxLayout(samurai);
  samurai_layout->addWidget(RadioButton1, 0, Qt::AlignCenter);

  ndgroup = new QGroupBox(tr("Sudoku level"), this);
  ndgroup->setObjectName(QStringLiteral("ndgroup"));
  level_buttons_ = new QButtonGroup(this);
  level_buttons_->setObjectName(QStringLiteral("level_buttons"));
  auto* level_layout = new QGridLayout(ndgroup);
  for (int i = 0; i < 6; ++i) {
    level_layout->addWidget(
        AddRadio(ndgroup, level_buttons_, i, QString::fromStdString(pages::LevelCaption(i)),
                 pages::LevelName(i)),
        i % 3, i / 3);
  }
  level_buttons_->button(0)->setChecked(true);
}

// Paper and printing: the paper, print-ready, design, answers, the publisher's words, the preview
// choice and the problem line.
void TForm1::BuildPaperGroup() {
  bookgroup = new QGroupBox(tr("Paper and printing"), this);
  bookgroup->setObjectName(QStringLiteral("bookgroup"));
  cb_paper = new QComboBox(bookgroup);
  cb_paper->setObjectName(QStringLiteral("cb_paper"));
  // Each item carries its paper's name; the first, Letter, is the default and carries none.
  for (const PaperChoice& paper : Papers()) {
    cb_paper->addItem(tr(paper.caption),
                      cb_paper->count() == 0
                          ? QString()
                          : QString::fromStdString(pages::PaperName({paper.width, paper.height})));
  }
  auto* paper_label = new QLabel(tr("&Paper:"), bookgroup);
  paper_label->setBuddy(cb_paper);
  cbk_printready = new QCheckBox(tr("Print-ready (embedded font)"), bookgroup);
  cbk_printready->setObjectName(QStringLiteral("cbk_printready"));
  cbk_unique = new QCheckBox(tr("Every puzzle different"), bookgroup);
  cbk_unique->setObjectName(QStringLiteral("cbk_unique"));
  // The book design's choices of where puzzles come from.
  cbk_fresh = new QCheckBox(tr("Fresh puzzles"), bookgroup);
  cbk_fresh->setObjectName(QStringLiteral("cbk_fresh"));
  cbk_fresh->setToolTip(
      tr("Book design: the Standard puzzles are made during the run, "
         "symmetric and graded to their level, rather than drawn from the "
         "banks."));
  cbk_repeats = new QCheckBox(tr("Allow repeats"), bookgroup);
  cbk_repeats->setObjectName(QStringLiteral("cbk_repeats"));
  cbk_repeats->setToolTip(
      tr("Book design: each puzzle is drawn on its own, so one may appear "
         "twice; a book-design book's puzzles are all different otherwise."));
  cb_design = new QComboBox(bookgroup);
  cb_design->setObjectName(QStringLiteral("cb_design"));
  // A choice's items carry the values the option table reads and writes, the default first.
  cb_design->addItem(tr("By the paper"), QString());
  cb_design->addItem(tr("Book"), QStringLiteral("book"));
  cb_design->addItem(tr("Classic"), QStringLiteral("classic"));
  cb_design->setToolTip(
      tr("Book: laid out for the paper, with page numbers and answer links. Classic: the Letter "
         "design, scaled to the paper. By the paper: classic on Letter, book on every other paper "
         "and when print-ready."));
  auto* design_label = new QLabel(tr("&Design:"), bookgroup);
  design_label->setBuddy(cb_design);
  cb_answers = new QComboBox(bookgroup);
  cb_answers->setObjectName(QStringLiteral("cb_answers"));
  cb_answers->addItem(tr("Default"), QString());
  for (const char* answers : {"1", "2", "4", "6", "9", "12"}) {
    cb_answers->addItem(QString::fromLatin1(answers), QString::fromLatin1(answers));
  }
  auto* answers_label = new QLabel(tr("Answers a pa&ge:"), bookgroup);
  answers_label->setBuddy(cb_answers);
  auto line_edit = [&](const char* name, const char* placeholder) {
    auto* edit = new QLineEdit(bookgroup);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(tr(placeholder));
    return edit;
  };
  // The placeholders say what prints while a field is empty.
  ed_title = line_edit("ed_title", QT_TR_NOOP("the level and the maker"));
  ed_author = line_edit("ed_author", QT_TR_NOOP("none"));
  ed_footer = line_edit("ed_footer", QT_TR_NOOP("the maker's address"));
  auto* title_label = new QLabel(tr("&Title:"), bookgroup);
  title_label->setBuddy(ed_title);
  auto* author_label = new QLabel(tr("Aut&hor:"), bookgroup);
  author_label->setBuddy(ed_author);
  auto* footer_label = new QLabel(tr("&Footer:"), bookgroup);
  footer_label->setBuddy(ed_footer);
  cbk_bold = new QCheckBox(tr("Bold givens"), bookgroup);
  cbk_bold->setObjectName(QStringLiteral("cbk_bold"));
  cbk_large = new QCheckBox(tr("Large print"), bookgroup);
  cbk_large->setObjectName(QStringLiteral("cbk_large"));
  cb_preview = new QComboBox(bookgroup);
  cb_preview->setObjectName(QStringLiteral("cb_preview"));
  cb_preview->addItems({tr("First puzzle page"), tr("First answer page"), tr("Title page"),
                        tr("Contents"), tr("Cover")});
  auto* preview_label = new QLabel(tr("Previe&w:"), bookgroup);
  preview_label->setBuddy(cb_preview);
  lbl_problem = new QLabel(bookgroup);
  lbl_problem->setObjectName(QStringLiteral("lbl_problem"));
  lbl_problem->setStyleSheet(QStringLiteral("color: #b00020"));
  lbl_problem->hide();
  auto* book_layout = new QGridLayout(bookgroup);
  book_layout->addWidget(paper_label, 0, 0);
  book_layout->addWidget(cb_paper, 0, 1);
  auto* print_row = new QHBoxLayout;
  print_row->addWidget(cbk_printready);
  print_row->addWidget(cbk_fresh);
  print_row->addStretch();
  book_layout->addLayout(print_row, 1, 0, 1, 2);
  auto* unique_row = new QHBoxLayout;
  unique_row->addWidget(cbk_unique);
  unique_row->addWidget(cbk_repeats);
  unique_row->addStretch();
  book_layout->addLayout(unique_row, 2, 0, 1, 2);
  book_layout->addWidget(design_label, 3, 0);
  book_layout->addWidget(cb_design, 3, 1);
  book_layout->addWidget(answers_label, 4, 0);
  book_layout->addWidget(cb_answers, 4, 1);
  book_layout->addWidget(title_label, 5, 0);
  book_layout->addWidget(ed_title, 5, 1);
  book_layout->addWidget(author_label, 6, 0);
  book_layout->addWidget(ed_author, 6, 1);
  book_layout->addWidget(footer_label, 7, 0);
  book_layout->addWidget(ed_footer, 7, 1);
  book_layout->addWidget(cbk_bold, 8, 0);
  book_layout->addWidget(cbk_large, 8, 1);
  book_layout->addWidget(preview_label, 9, 0);
  book_layout->addWidget(cb_preview, 9, 1);
  book_layout->addWidget(lbl_problem, 10, 0, 1, 2);
}

// The cover: whether to make one, its paper stock, theme and blurb.
void TForm1::BuildCoverGroup() {
  covergroup = new QGroupBox(tr("Cover"), this);
  covergroup->setObjectName(QStringLiteral("covergroup"));
  cbk_cover = new QCheckBox(tr("Also make a cover (print-ready books)"), covergroup);
  cbk_cover->setObjectName(QStringLiteral("cbk_cover"));
  cbk_cover->setToolTip(
      tr("A full-wrap cover (back, spine and front, with bleed) saved beside the book as "
         "NAME-cover.pdf"));
  cb_stock = new QComboBox(covergroup);
  cb_stock->setObjectName(QStringLiteral("cb_stock"));
  cb_stock->addItem(tr("White"), QString());
  cb_stock->addItem(tr("Cream"), QStringLiteral("cream"));
  cb_stock->addItem(tr("Color"), QStringLiteral("color"));
  auto* stock_label = new QLabel(tr("Paper stoc&k:"), covergroup);
  stock_label->setBuddy(cb_stock);
  cb_theme = new QComboBox(covergroup);
  cb_theme->setObjectName(QStringLiteral("cb_theme"));
  for (const pages::CoverTheme& theme : pages::CoverThemes()) {
    cb_theme->addItem(QString::fromStdString(text::Tr(theme.caption)),
                      QString::fromLatin1(theme.name));
  }
  auto* theme_label = new QLabel(tr("The&me:"), covergroup);
  theme_label->setBuddy(cb_theme);
  ed_blurb = new QPlainTextEdit(covergroup);
  ed_blurb->setObjectName(QStringLiteral("ed_blurb"));
  ed_blurb->setPlaceholderText(tr("the text on the back cover"));
  ed_blurb->setFixedHeight(ed_blurb->fontMetrics().lineSpacing() * 3 + 12);
  auto* blurb_label = new QLabel(tr("Blur&b:"), covergroup);
  blurb_label->setBuddy(ed_blurb);
  auto* cover_layout = new QGridLayout(covergroup);
  cover_layout->addWidget(cbk_cover, 0, 0, 1, 4);
  cover_layout->addWidget(stock_label, 1, 0);
  cover_layout->addWidget(cb_stock, 1, 1);
  cover_layout->addWidget(theme_label, 1, 2);
  cover_layout->addWidget(cb_theme, 1, 3);
  cover_layout->addWidget(blurb_label, 2, 0, Qt::AlignTop);
  cover_layout->addWidget(ed_blurb, 2, 1, 1, 3);
  cover_layout->setColumnStretch(1, 1);
  cover_layout->setColumnStretch(3, 1);
}

void TForm1::BuildControls() {
  // Layouts size every control from its caption in the platform's font, at any scale.
  QWidget* previews = BuildPreviews();
  BuildPuzzleChoices();
  BuildPaperGroup();
  BitBtn2 = new QPushButton(tr("Create Now"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn2->setDefault(true);
  BitBtn2->setAutoDefault(true);

  gpb = new QGroupBox(this);
  gpb->setObjectName(QStringLiteral("gpb"));
  gpb->hide();
  pb = new QProgressBar(gpb);
  pb->setObjectName(QStringLiteral("pb"));
  pb->setRange(0, 100);
  auto* progress_layout = new QVBoxLayout(gpb);
  progress_layout->addWidget(pb);

  Button4 = new QPushButton(tr("Visit Tessaly"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  Button3 = new QPushButton(tr("Quit"), this);
  Button3->setObjectName(QStringLiteral("Button3"));

  auto* options = new QVBoxLayout;
  options->addWidget(GroupBox1);
  options->addWidget(PageControl1);
  options->addWidget(ndgroup);
  options->addWidget(bookgroup);
  options->addWidget(BitBtn2, 0, Qt::AlignHCenter);
  options->addWidget(gpb);
  options->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(Button4);
  bottom->addWidget(Button3);
  options->addLayout(bottom);
  bookpart = new BookPart(this);
  BuildCoverGroup();
  auto* book_column = new QVBoxLayout;
  book_column->addWidget(bookpart);
  book_column->addWidget(covergroup);
  book_column->addStretch();
  // The columns sit in a scroll area: on a small screen the window keeps to the screen and
  // scrolls, and a message that appears, or a run's progress, never makes it grow.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("content"));
  auto* main = new QHBoxLayout(content);
  main->addWidget(previews, 0, Qt::AlignTop);
  main->addLayout(options, 1);
  main->addLayout(book_column, 1);
  main->setSizeConstraint(QLayout::SetMinimumSize);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("scroll"));
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);

  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(many_buttons_, &QButtonGroup::idClicked, this, [this](int) { manygroupClick(); });
  connect(cbk_candidates, &QCheckBox::toggled, this, [this](bool) { cbk_candidatesClick(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
  connect(level_buttons_, &QButtonGroup::idClicked, this, [this](int) { OptionsChanged(); });
  connect(UpDown1, &QSpinBox::valueChanged, this, [this](int) { OptionsChanged(); });
  connect(cb_paper, &QComboBox::currentIndexChanged, this, [this](int) { OptionsChanged(); });
  connect(cbk_printready, &QCheckBox::toggled, this, [this](bool) { OptionsChanged(); });
  connect(cbk_unique, &QCheckBox::toggled, this, [this](bool) { OptionsChanged(); });
  for (QCheckBox* box : {cbk_fresh, cbk_repeats}) {
    connect(box, &QCheckBox::toggled, this, [this](bool) { OptionsChanged(); });
  }
  connect(cb_design, &QComboBox::currentIndexChanged, this, [this](int) { OptionsChanged(); });
  connect(cb_answers, &QComboBox::currentIndexChanged, this, [this](int) { OptionsChanged(); });
  for (QCheckBox* box : {cbk_bold, cbk_large}) {
    connect(box, &QCheckBox::toggled, this, [this](bool) { OptionsChanged(); });
  }
  connect(cb_preview, &QComboBox::currentIndexChanged, this, [this](int) { OptionsChanged(); });
  connect(cbk_cover, &QCheckBox::toggled, this, [this](bool) { OptionsChanged(); });
  connect(cb_stock, &QComboBox::currentIndexChanged, this, [this](int) { OptionsChanged(); });
  connect(cb_theme, &QComboBox::currentIndexChanged, this, [this](int) { OptionsChanged(); });
  connect(ed_blurb, &QPlainTextEdit::textChanged, this, [this] { OptionsChanged(); });
  connect(bookpart, &BookPart::changed, this, [this] { OptionsChanged(); });
  connect(bookpart, &BookPart::addRequested, this, [this] {
    // A new section starts from the simple options: its kind, level and layout.
    const pages::BookOptions o = Options();
    pages::Section like = o.sections.empty() ? o.Parts().front() : o.sections.back();
    if (o.sections.empty()) like.count = std::min(like.count, 50);
    bookpart->AddSection(like);
  });
  connect(bookpart, &BookPart::openPlanRequested, this, [this] {
    const QString file = dialogs_->OpenPlan(this, documents_);
    if (!file.isEmpty()) OpenPlan(file);
  });
  connect(bookpart, &BookPart::savePlanRequested, this, [this] {
    const QString file = dialogs_->SavePlan(this, documents_);
    if (!file.isEmpty()) SavePlan(file);
  });
  for (QLineEdit* edit : {ed_title, ed_author, ed_footer}) {
    // A text is checked, and the preview redrawn, when its field is left, not at every key.
    connect(edit, &QLineEdit::editingFinished, this, [this] { OptionsChanged(); });
  }
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  // The keys a desktop program answers to: open and save a plan, quit (each as its button does,
  // and not while a run has the buttons disabled).
  auto key = [this](QKeySequence::StandardKey keys, QPushButton* button) {
    auto* shortcut = new QShortcut(QKeySequence(keys), this);
    connect(shortcut, &QShortcut::activated, button, [button] {
      if (button->isEnabled()) button->click();
    });
  };
  key(QKeySequence::Open, findChild<QPushButton*>(QStringLiteral("btn_open_plan")));
  key(QKeySequence::Save, findChild<QPushButton*>(QStringLiteral("btn_save_plan")));
  key(QKeySequence::Quit, Button3);
  // F1: the README, which says what every choice does.
  auto* help = new QShortcut(QKeySequence(QKeySequence::HelpContents), this);
  connect(help, &QShortcut::activated, this, [this] {
    const QString installed = QStringLiteral(QUORVEL_README_INSTALLED);
    OpenOrSay(
        *dialogs_, this,
        QUrl::fromLocalFile(QFileInfo::exists(installed) ? installed
                                                         : QStringLiteral(QUORVEL_README_SOURCE)));
  });
}

void TForm1::FormCreate() {
  documents_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents_.isEmpty() || !QDir(documents_).exists()) documents_ = QDir::homePath();
  std::string stream_file;
  try {
    setWindowTitle(QString::fromLatin1(kAppTitle));
    UpDown1->setMaximum(200);
    UpDown1->setValue(20);
    PageControl1->setCurrentIndex(0);
    try {
      stream_file = pages::PageStreamFilePath();
    } catch (const std::exception& e) {
      // Without its private folder no book can be made: say so once, and keep Create Now off.
      startup_error_ = QString::fromStdString(e.what());
      BitBtn2->setEnabled(false);
      BitBtn2->setToolTip(startup_error_);
      throw;
    }
    page_stream_file_ = QString::fromStdString(stream_file);
    if (!QDir::setCurrent(documents_)) {
      throw std::runtime_error(tr("Cannot enter the folder %1").arg(documents_).toStdString());
    }
  } catch (const std::exception& e) {
    dialogs_->ShowError(this, QString::fromStdString(e.what()));
  }
  maker_ = std::make_unique<pages::BookMaker>(banks::BuiltInBanks(), stream_file);
}

const std::vector<uint8_t>& TForm1::PreviewRecording() const {
  static const std::vector<uint8_t> kNone;
  return preview_maker_ ? preview_maker_->LastRecording() : kNone;
}

std::string TForm1::OptionsProblem() const {
  if (!startup_error_.isEmpty()) return startup_error_.toStdString();
  // The options read from the controls once: the request holds them.
  const pages::BookRequest request = Request();
  const pages::BookOptions& o = request.book;
  std::string problem = pages::TextLengthProblem(request).Text();
  if (problem.empty()) problem = pages::OptionsProblem(o, banks::BuiltInBanks()).Text();
  if (problem.empty() && cbk_cover->isChecked()) {
    if (!o.layout.print_ready)
      return tr("a cover is a print file: choose Print-ready").toStdString();
    try {
      problem = pages::CoverProblem(o, request.cover, pages::BookPageCount(o)).Text();
    } catch (const std::exception& e) {
      problem = e.what();  // the cover's fonts are missing
    }
  }
  return problem;
}

pages::CoverOptions TForm1::CoverChoices() const { return Request().cover; }

QString TForm1::CoverFileOf(const QString& book) {
  QString base = book;
  if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) base.chop(4);
  return base + QStringLiteral("-cover.pdf");
}

void TForm1::OptionsChanged() {
  if (!plan_seed_) {
    pages::BookRequest unseeded = Request();
    unseeded.seed.reset();
    std::string plan;
    try {
      plan = pages::PlanFileText(unseeded, "window.toml");
    } catch (const std::exception&) {
      plan.clear();  // options no plan can hold: a book that cannot be made
    }
    if (plan != chosen_for_ || chosen_for_.empty()) {
      chosen_for_ = plan;
      chosen_seed_ = std::random_device{}();
    }
  }
  const bool samurai = PageControl1->currentIndex() == 1;
  const int item = many_buttons_->checkedId();
  ShowPreview(samurai                       ? Image5
              : item == 1                   ? Image2
              : item == 2                   ? Image4
              : cbk_candidates->isChecked() ? Imagea1c
                                            : Image1);
  // A refused combination is said next to the options, before any run.
  std::string problem = OptionsProblem();
  if (!startup_error_.isEmpty()) problem.clear();
  // One clause a line, so that the label's size is known without wrapping.
  QString shown = QString::fromStdString(problem);
  shown.replace(QStringLiteral("; "), QStringLiteral(";\n"))
      .replace(QStringLiteral(": "), QStringLiteral(":\n"));
  lbl_problem->setText(shown);
  lbl_problem->setVisible(!problem.empty());
  // Puzzles made during the run take far longer than drawing from the banks: such a book is
  // previewed by the first page of each part, whose puzzles are the book's first, and the
  // picker and summary say so.
  fresh_preview_ = false;
  if (problem.empty()) {
    try {
      const pages::BookOptions o = Request().book;
      const std::array<bool, 6> fresh = pages::FreshLevels(o, banks::BuiltInBanks());
      const std::vector<pages::Section> parts = o.Parts();
      fresh_preview_ = std::any_of(parts.begin(), parts.end(), [&](const pages::Section& s) {
        return pages::MadeFresh(s, fresh);
      });
    } catch (const std::exception&) {
      fresh_preview_ = false;
    }
  }
  ShowSummary(problem.empty());
  // The picker serves a book's pages; the cover and a book that cannot be made have none.
  sb_page->setEnabled(false);
  btn_zoom->setEnabled(false);
  if (!problem.empty()) {
    // No page can be made: the picture says so instead of showing an older page.
    VisiblePreview()->setPixmap(NoPage(tr("No preview: these options cannot make a book.")));
    return;
  }
  // The book Create Now would make, from the seed the window chose for these options.
  QLabel* picture = VisiblePreview();
  std::string folder;
  try {
    folder = pages::PrivateTempFolder();
    if (!preview_maker_) {
      preview_maker_ =
          std::make_unique<pages::BookMaker>(banks::BuiltInBanks(), folder + "quorvel-preview.pgs");
      preview_maker_->record_only = true;
    }
    // The controls read once: the whole book's options, and its cover's.
    const pages::BookRequest request = Request();
    // The book's own seed, in the preview maker's own random source: its first puzzles are the
    // book's.
    preview_maker_->Random().SetSeedCounter(puzzle::MakeSequenceCounter(*request.seed));
    const int whole_pages = pages::BookPageCount(request.book);
    pages::BookOptions o = request.book;
    // Pages placed as those of the whole book would be.
    preview_maker_->layout_page_count = whole_pages;
    // The whole book is planned and drawn (a few milliseconds even for the largest): its
    // puzzles, in their order, and its page numbers and answer links are the book's; a book of
    // fresh puzzles by the first page of each part.
    if (fresh_preview_) {
      o.layout.pages = 1;
      for (pages::Section& s : o.sections) s.count = std::min(s.count, s.per_page);
    }
    preview_maker_->Build(o, std::string());
    ++preview_builds_;
    if (cb_preview->currentIndex() == 4) {
      // The cover of the whole book, from the preview's puzzles.
      const pages::BookOptions& whole = request.book;
      const pages::CoverBook made{whole_pages, PuzzlesOf(whole), &preview_maker_->Picked()};
      std::vector<report::SinglePagePdf::Op> drawing;
      pages::MakeCover(whole, request.cover, made, nullptr, &drawing);
      const pages::CoverGeometry g = pages::CoverGeometryOf(whole, request.cover, made.pages);
      picture->setPixmap(QPixmap::fromImage(PaintCover(
          drawing, g.Width(), g.Height(), kPreviewWidth, kPreviewHeight, devicePixelRatioF())));
      return;
    }
    const int page = PreviewPage();
    {
      // The picker browses the whole book, from the page shown.
      const QSignalBlocker quiet(sb_page);
      sb_page->setRange(1, preview_maker_->Plan().TotalPages());
      sb_page->setValue(std::max(page, 1));
      sb_page->setEnabled(!fresh_preview_);
      btn_zoom->setEnabled(page > 0);
      lbl_page_count->setText(tr("of %1").arg(
          QString::fromStdString(text::Number(preview_maker_->Plan().TotalPages()))));
    }
    if (page == 0) {
      // A page the book does not have: the picture says so and where to add it.
      picture->setPixmap(
          NoPage(cb_preview->currentIndex() == 2
                     ? tr("This book has no title page: tick Title page in the Book part.")
                     : tr("This book has no contents: tick Contents in the Book part.")));
      return;
    }
    ShowPreviewPage(page);
  } catch (const std::exception&) {
    // Without a picture the window stays usable.
  }
}

int TForm1::PuzzlesOf(const pages::BookOptions& book) {
  int puzzles = 0;
  for (const pages::Section& part : book.Parts()) puzzles += part.count;
  return puzzles;
}

QPixmap TForm1::NoPage(const QString& words) {
  QImage blank(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
  blank.fill(QColor(0xd8, 0xd8, 0xd8));
  QPainter painter(&blank);
  painter.drawText(blank.rect().adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap, words);
  painter.end();
  return QPixmap::fromImage(blank);
}

void TForm1::ShowActualSize() {
  if (!preview_maker_ || preview_maker_->LastRecording().empty()) return;
  auto* dialog = findChild<QDialog*>(QStringLiteral("actual_size"));
  if (!dialog) {
    dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("actual_size"));
    auto* scroll = new QScrollArea(dialog);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("actual_picture"));
    scroll->setWidget(picture);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(scroll);
    dialog->resize(900, 700);
  }
  // The page as many screen pixels wide and tall as its inches at the screen's resolution.
  const pages::Paper paper = Request().book.layout.paper;
  const int width = static_cast<int>(std::lround(paper.width * logicalDpiX()));
  const int height = static_cast<int>(std::lround(paper.height * logicalDpiY()));
  auto* picture = dialog->findChild<QLabel*>(QStringLiteral("actual_picture"));
  picture->setPixmap(QPixmap::fromImage(PaintPage(preview_maker_->LastRecording(), sb_page->value(),
                                                  width, height, devicePixelRatioF())));
  picture->resize(width, height);
  dialog->setWindowTitle(
      tr("Page %1 at actual size").arg(QString::fromStdString(text::Number(sb_page->value()))));
  dialog->show();
  dialog->raise();
}

void TForm1::ShowPreviewPage(int page) {
  if (!preview_maker_ || preview_maker_->LastRecording().empty()) return;
  try {
    VisiblePreview()->setPixmap(
        QPixmap::fromImage(PaintPage(preview_maker_->LastRecording(), page, kPreviewWidth,
                                     kPreviewHeight, devicePixelRatioF())));
  } catch (const std::exception&) {
    // Without a picture the window stays usable.
  }
}

void TForm1::ShowSummary(bool makeable) {
  if (!makeable) {
    lbl_summary->setText(tr("No book: see the problem beside the options."));
    return;
  }
  try {
    const pages::BookRequest r = Request();
    const int book_pages = pages::BookPageCount(r.book);
    QString line = tr("%1 pages, %2 puzzles")
                       .arg(QString::fromStdString(text::Number(book_pages)),
                            QString::fromStdString(text::Number(PuzzlesOf(r.book))));
    if (r.book.layout.print_ready) {
      // What the printer's rules say of the page count, and the cover's spine.
      const pages::PrinterProfile& printer = pages::ProfileOf(r.book.layout.printer);
      const double spine =
          r.cover.spine_width.value_or(book_pages * pages::SpinePerPage(r.cover.stock));
      line += tr(", spine %1 in").arg(QString::fromStdString(report::FixedNumber(spine, 3)));
      std::vector<std::string> failing;
      for (const pages::PrintSummary::Rule& rule : pages::PageCountRules(book_pages, printer)) {
        if (!rule.met) failing.push_back(rule.rule.Text());
      }
      line += failing.empty()
                  ? tr("; meets %1's page rules")
                        .arg(QString::fromUtf8(printer.key.data(), printer.key.size()))
                  : tr("; FAILS: %1").arg(QString::fromStdString(text::AndList(failing)));
    }
    if (fresh_preview_) {
      line +=
          tr("; its fresh puzzles are made with the book, so the preview shows the first "
             "page of each part");
    }
    lbl_summary->setText(line);
  } catch (const std::exception&) {
    lbl_summary->clear();
  }
}

int TForm1::PreviewPage() const {
  // The first page of the chosen kind; for puzzles and answers the first puzzle page when the
  // book has none of that kind, for a title page or contents 0 when it has none.
  static constexpr pages::PageKind kShown[] = {pages::PageKind::kStandardPuzzles,
                                               pages::PageKind::kStandardAnswers,
                                               pages::PageKind::kTitle, pages::PageKind::kContents};
  const pages::PageKind wanted = kShown[std::clamp(cb_preview->currentIndex(), 0, 3)];
  auto samurai_kind = [](pages::PageKind k) {
    if (k == pages::PageKind::kStandardPuzzles) return pages::PageKind::kSamuraiPuzzle;
    if (k == pages::PageKind::kStandardAnswers) return pages::PageKind::kSamuraiAnswer;
    return k;
  };
  int first_puzzles = 1;
  bool found_puzzles = false;
  for (const pages::PageSpec& spec : preview_maker_->Plan().pages) {
    if (spec.kind == wanted || spec.kind == samurai_kind(wanted)) return spec.number;
    const bool puzzles = spec.kind == pages::PageKind::kStandardPuzzles ||
                         spec.kind == pages::PageKind::kSamuraiPuzzle;
    if (puzzles && !found_puzzles) first_puzzles = spec.number, found_puzzles = true;
  }
  return cb_preview->currentIndex() >= 2 ? 0 : first_puzzles;
}

QLabel* TForm1::VisiblePreview() const {
  for (QLabel* l : {Image1, Imagea1c, Image2, Image4, Image5}) {
    if (l->isVisibleTo(this)) return l;
  }
  return nullptr;
}

void TForm1::ShowPreview(QLabel* picture) {
  for (QLabel* l : {Image1, Imagea1c, Image2, Image4, Image5}) l->setVisible(l == picture);
}

void TForm1::manygroupClick() {
  if (many_buttons_->checkedId() != 0) {
    // Unchecking here keeps this layout's picture.
    QSignalBlocker block(cbk_candidates);
    cbk_candidates->setChecked(false);
  }
  cbk_candidates->setEnabled(many_buttons_->checkedId() == 0);
  OptionsChanged();
}

void TForm1::cbk_candidatesClick() { OptionsChanged(); }

void TForm1::PageControl1Change() { OptionsChanged(); }

void TForm1::Button4Click() { OpenOrSay(*dialogs_, this, QUrl(QString::fromLatin1(kMakerUrl))); }

void TForm1::Button3Click() { close(); }

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Enter from any option control makes the book, as the default button of a dialog would; on
  // a focused button it presses that button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* target = focused ? focused : BitBtn2;
    if (target->isEnabled()) target->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  OrderTabs();
}

void TForm1::OrderTabs() {
  auto* content = findChild<QWidget*>(QStringLiteral("content"));
  const int right_column = bookpart->mapTo(content, QPoint(0, 0)).x();
  std::vector<std::pair<std::array<int, 3>, QWidget*>> order;
  for (QWidget* w : content->findChildren<QWidget*>()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this) || w->focusProxy()) continue;
    // A table's cell editors are its own: Tab reaches the table.
    if (qobject_cast<QAbstractItemView*>(w->parentWidget()) ||
        (w->parentWidget() &&
         qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget()))) {
      continue;
    }
    const QPoint at = w->mapTo(content, QPoint(0, 0));
    order.push_back({{at.x() >= right_column ? 1 : 0, at.y(), at.x()}, w});
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1].second, order[i].second);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (running_) {
    // The window closes once the run has ended.
    close_after_run_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

pages::BookOptions TForm1::Options() const { return Request().book; }

pages::BookOptions TForm1::ChoiceOptions() const {
  // The controls' items become domain values here, at the window's edge.
  pages::BookOptions o;
  if (PageControl1->currentIndex() == 1) o.puzzles.kind = puzzle::PuzzleKind::kSamurai;
  bookpart->Fill(o);
  o.excluded = excluded_;
  return o;
}

pages::BookRequest TForm1::Request() const {
  // What an opened plan says and the window has no control for (its output and manifest, the
  // excluded volumes, the printer, the publisher's address, website and keywords, the cover's
  // spine width, guides, barcode and price) is kept; the controls give the rest.
  pages::BookRequest r = opened_;
  r.book = ChoiceOptions();
  r.book.layout.printer = opened_.book.layout.printer;
  r.book.publication.address = opened_.book.publication.address;
  r.book.publication.website = opened_.book.publication.website;
  r.book.publication.keywords = opened_.book.publication.keywords;
  r.seed = plan_seed_ ? plan_seed_ : std::optional<uint32_t>(chosen_seed_);
  const pages::CoverOptions kept = r.cover;
  r.cover = pages::CoverOptions();
  r.cover.spine_width = kept.spine_width;
  r.cover.guides = kept.guides;
  r.cover.barcode = kept.barcode;
  r.cover.price = kept.price;
  // The window names the cover at the run; a plan keeps that there is one.
  r.cover.file = cbk_cover->isChecked() ? (kept.file.empty() ? "cover.pdf" : kept.file) : "";
  // The switches, texts and choices the option table gives a control: their controls' values.
  for (const pages::OptionSpec& spec : pages::BookOptionSpecs()) {
    if (spec.control.empty()) continue;
    QObject* control = BoundControl(spec);
    if (auto* choice = qobject_cast<QComboBox*>(control)) {
      // The first item, the default, leaves the option unwritten.
      const std::string value = choice->currentData().toString().toStdString();
      if (value.empty()) continue;
      if (spec.set_text) {
        spec.set_text(r, value);
      } else if (spec.set_number) {
        spec.set_number(r, std::strtod(value.c_str(), nullptr));
      }
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
      spec.set_on(r, box->isChecked());
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
      spec.set_text(r, line->text().trimmed().toStdString());
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
      spec.set_text(r, edit->toPlainText().simplified().toStdString());
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
      spec.set_number(r, spin->value());
    } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
      const QAbstractButton* checked = group->checkedButton();
      const std::string value =
          checked ? checked->property("value").toString().toStdString() : std::string();
      if (value.empty()) continue;
      if (spec.set_text) {
        spec.set_text(r, value);
      } else {
        spec.set_number(r, std::strtod(value.c_str(), nullptr));
      }
    }
  }
  return r;
}

QObject* TForm1::BoundControl(const pages::OptionSpec& spec) const {
  return findChild<QObject*>(
      QString::fromLatin1(spec.control.data(), static_cast<qsizetype>(spec.control.size())));
}

void TForm1::ShowBoundOptions(const pages::BookRequest& r) {
  for (const pages::OptionSpec& spec : pages::BookOptionSpecs()) {
    if (spec.control.empty()) continue;
    QObject* control = BoundControl(spec);
    if (auto* choice = qobject_cast<QComboBox*>(control)) {
      std::string value;
      if (spec.get_text) {
        value = spec.get_text(r);
      } else if (const std::optional<double> number = spec.get_number(r)) {
        value = text::Number(static_cast<int>(*number));
      }
      // An unwritten value, or one the list does not offer, shows the default.
      choice->setCurrentIndex(std::max(0, choice->findData(QString::fromStdString(value))));
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
      box->setChecked(spec.get_on(r));
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
      line->setText(QString::fromStdString(spec.get_text(r)));
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
      edit->setPlainText(QString::fromStdString(spec.get_text(r)));
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
      // A value the request does not hold (a book of sections) shows the default.
      const std::optional<double> number = spec.get_number(r);
      const std::optional<double> shown = number ? number : spec.get_number(pages::BookRequest());
      if (shown) spin->setValue(static_cast<int>(*shown));
    } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
      std::string value;
      if (spec.get_text) {
        value = spec.get_text(r);
      } else if (const std::optional<double> number = spec.get_number(r)) {
        value = text::Number(static_cast<int>(*number));
      }
      // The button of that value, or the first, the default.
      QAbstractButton* shown = group->buttons().value(0);
      for (QAbstractButton* button : group->buttons()) {
        if (button->property("value").toString().toStdString() == value) shown = button;
      }
      if (shown) shown->setChecked(true);
    }
  }
}

void TForm1::SetRequest(const pages::BookRequest& r) {
  const pages::BookOptions& o = r.book;
  {
    // The controls are set first, the preview made once at the end.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QObject* control : std::initializer_list<QObject*>{
             PageControl1, level_buttons_, many_buttons_, UpDown1, cbk_candidates, cb_paper,
             cbk_printready, cbk_unique, cb_design, cb_answers, cbk_bold, cbk_large, ed_title,
             ed_author, ed_footer, bookpart}) {
      quiet.push_back(std::make_unique<QSignalBlocker>(control));
    }
    PageControl1->setCurrentIndex(o.Samurai() ? 1 : 0);
    // A paper the list does not offer joins it, carrying its name.
    const std::string paper = pages::PaperName(o.layout.paper);
    if (paper != "letter" && cb_paper->findData(QString::fromStdString(paper)) < 0) {
      const QString caption =
          QStringLiteral("%1 x %2 in").arg(o.layout.paper.width).arg(o.layout.paper.height);
      if (cb_paper->count() > static_cast<int>(Papers().size())) {
        cb_paper->setItemText(static_cast<int>(Papers().size()), caption);
        cb_paper->setItemData(static_cast<int>(Papers().size()), QString::fromStdString(paper));
      } else {
        cb_paper->addItem(caption, QString::fromStdString(paper));
      }
    }
    bookpart->Show(o);
    for (QObject* control :
         std::initializer_list<QObject*>{cbk_cover, cb_stock, cb_theme, ed_blurb}) {
      quiet.push_back(std::make_unique<QSignalBlocker>(control));
    }
    cbk_cover->setChecked(!r.cover.file.empty());
    // The switches, texts and choices the option table gives a control.
    ShowBoundOptions(r);
  }
  opened_ = r;
  plan_seed_ = r.seed;
  excluded_ = o.excluded;
  manygroupClick();
}

bool TForm1::OpenPlan(const QString& file) {
  pages::BookRequest request;
  std::string problem = pages::ReadPlanFile(file.toStdString(), request);
  if (problem.empty() && !request.exclude.empty()) {
    request.book.excluded = pages::ReadExcluded(request.exclude, banks::BuiltInBanks(), problem);
  }
  if (!problem.empty()) {
    dialogs_->ShowError(this, QString::fromStdString(problem));
    return false;
  }
  SetRequest(request);
  return true;
}

bool TForm1::SavePlan(const QString& file) {
  try {
    const std::string path = file.toStdString();
    // Only a regular file is ever replaced: a device or a pipe of that name stays as it is.
    if (std::string problem = pages::ReplaceProblem(path).Text(); !problem.empty()) {
      dialogs_->ShowError(this, QString::fromStdString(problem));
      return false;
    }
    pages::BookRequest request = Request();
    if (cbk_cover->isChecked() && opened_.cover.file.empty()) {
      // The window names a cover after its book; a plan names it after its own file, beside it
      // (a bare name would lie in whatever folder the window was started from).
      QString book = file;
      if (book.endsWith(QStringLiteral(".toml"), Qt::CaseInsensitive)) book.chop(5);
      request.cover.file = CoverFileOf(book + QStringLiteral(".pdf")).toStdString();
    }
    const std::string text = pages::PlanFileText(request, path);
    report::AtomicFileStream out(path, true);
    out.Write(text.data(), text.size());
    out.Commit();
  } catch (const std::exception& e) {
    dialogs_->ShowError(this, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

void TForm1::BitBtn2Click() {
  if (running_ || !startup_error_.isEmpty()) return;
  if (PageControl1->currentIndex() == 0) StartRun(false);
  if (PageControl1->currentIndex() == 1) StartRun(true);
}

void TForm1::SetRunning(bool running) {
  running_ = running;
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtn2, Button3, GroupBox1, PageControl1,
                                                    ndgroup, bookgroup, bookpart, covergroup}) {
    w->setEnabled(!running);
  }
  if (!startup_error_.isEmpty()) BitBtn2->setEnabled(false);
}

void TForm1::StartRun(bool samurai) {
  // Options that cannot make a book are explained instead of failing after the work.
  if (std::string problem = OptionsProblem(); !problem.empty()) {
    dialogs_->ShowError(this, QString::fromStdString(problem));
    return;
  }
  QString file = dialogs_->SaveFile(this, documents_);
  if (file.isEmpty()) return;
  // The same name rules as the command line: a bad name is refused before any work.
  std::string problem = pages::OutputNameProblem(file.toStdString()).Text();
  if (!problem.empty()) {
    dialogs_->ShowError(this, QString::fromStdString(problem));
    return;
  }
  file = QString::fromStdString(report::WithExtension(file.toStdString()));
  const QString cover_file = cbk_cover->isChecked() ? CoverFileOf(file) : QString();
  // A link that leads nowhere is an existing file too.
  const bool existed = pages::NameTaken(file.toStdString()) ||
                       (!cover_file.isEmpty() && pages::NameTaken(cover_file.toStdString()));
  if (existed && !dialogs_->ConfirmOverwrite(this)) return;
  // The run as the command line makes it: the book and its cover committed together, the
  // interrupt messages saying what is on the disk. Only a replacement the user agreed to: a file
  // that appears meanwhile is left alone.
  pages::RunFiles files{Request(), "", existed, "quorvel: " + tr("interrupted; ").toStdString()};
  files.request.output = file.toStdString();
  files.request.cover.file = cover_file.toStdString();
  files.request.manifest.clear();  // the window writes no manifest
  // The tab the run was started from.
  files.request.book.puzzles.kind =
      samurai ? puzzle::PuzzleKind::kSamurai : puzzle::PuzzleKind::kStandard;
  struct QuietAfterRun {
    ~QuietAfterRun() { report::SetInterruptMessage(""); }
  } quiet_after_run;
  output_file_ = file;
  pb->setValue(0);
  gpb->setTitle(tr("Create Sudoku Puzzles ..."));
  gpb->show();
  WindowProgress progress(this, gpb, pb);
  maker_->SetProgress(&progress);
  SetRunning(true);
  QString error;
  try {
    // The seed of the book the preview shows (an opened plan's, or the window's own).
    const std::optional<pages::PrintSummary> summary = pages::RunBook(*maker_, files);
    // The dialog comes once every file is committed, with the print summary of a print file.
    QStringList lines;
    if (summary) {
      for (const std::string& line : summary->Lines()) lines << QString::fromStdString(line);
    }
    dialogs_->ShowCompletion(this, output_file_, cover_file, lines);
  } catch (const std::exception& e) {
    error = QString::fromStdString(e.what());
  } catch (...) {
    error = tr("Unknown error");
  }
  SetRunning(false);
  maker_->SetProgress(nullptr);
  if (!error.isEmpty()) {
    // The box says the run failed rather than showing it as still at work.
    gpb->setTitle(tr("Failed: the book was not made"));
    pb->setValue(0);
    dialogs_->ShowError(this, error);
  }
  BitBtn2->setFocus();
  if (close_after_run_) close();
}

}  // namespace quorvel::app
