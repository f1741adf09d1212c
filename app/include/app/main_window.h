// The main window: the book options, a preview picture of the chosen layout, "Create Now" with
// its save dialog and overwrite prompt, the progress box, "Visit Tessaly" and "Quit".
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/book_part.h"
#include "app/dialogs.h"
#include "pages/book.h"
#include "pages/option_schema.h"
#include "pages/request.h"
#include "quorvel/version.h"

namespace quorvel::app {

inline constexpr const char* kAppTitle = quorvel::kAppTitle;
inline constexpr const char* kMakerUrl = "https://www.tessaly.example";

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // `dialogs` answers the save dialog, prompts and desktop requests; null uses the real ones.
  explicit TForm1(std::unique_ptr<Dialogs> dialogs = nullptr);
  ~TForm1() override;

  bool Running() const { return running_; }
  const QString& PageStreamFile() const { return page_stream_file_; }
  const QString& DocumentsFolder() const { return documents_; }
  const QString& OutputFile() const { return output_file_; }
  // Why no book can be made, found at start-up; empty when all is well.
  const QString& StartupError() const { return startup_error_; }
  // The preview picture now shown.
  QLabel* VisiblePreview() const;
  // The options the controls now give, as a run would take them.
  pages::BookOptions Options() const;
  // The same with what an opened plan adds (its seed and the manifests it excludes), as a plan
  // file holds it; and the controls set from one.
  pages::BookRequest Request() const;
  void SetRequest(const pages::BookRequest& request);
  // The cover's choices; its file is named at the run, beside the book's.
  pages::CoverOptions CoverChoices() const;
  // The cover made beside `book`: "book.pdf" gives "book-cover.pdf".
  static QString CoverFileOf(const QString& book);
  // "Open plan..." and "Save plan...": false, with the problem said, when the file is refused.
  bool OpenPlan(const QString& file);
  bool SavePlan(const QString& file);
  // How many times the preview was made; it is made again on every change of an option.
  int PreviewBuilds() const { return preview_builds_; }
  // The puzzles the last preview and the last run picked (for tests: the preview is the book).
  const std::vector<pages::PickedPuzzle>& PreviewPuzzles() const {
    return preview_maker_->Picked();
  }
  const std::vector<pages::PickedPuzzle>& MadePuzzles() const { return maker_->Picked(); }
  // The recording the preview was painted from.
  const std::vector<uint8_t>& PreviewRecording() const;
  // The papers offered: the caption and the size in inches.
  struct PaperChoice {
    const char* caption;
    double width, height;
  };
  static const std::vector<PaperChoice>& Papers();

 public slots:
  void BitBtn2Click();
  void manygroupClick();
  void cbk_candidatesClick();
  void PageControl1Change();
  void Button4Click();
  void Button3Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Tab goes down the middle column (Create Now, Visit and Quit last), then down the Book and
  // Cover parts, each control in reading order.
  void OrderTabs();
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void BuildControls();
  QWidget* BuildPreviews();
  void BuildPuzzleChoices();
  void BuildPaperGroup();
  void BuildCoverGroup();
  // Shows the picture of the chosen layout, says what is wrong with the chosen options, and
  // paints the first page that Create Now would print with them.
  void OptionsChanged();
  void ShowPreview(QLabel* picture);
  // The options' problem, "" when a book can be made with them.
  std::string OptionsProblem() const;
  // The options of the controls that are not the option table's switches and texts.
  pages::BookOptions ChoiceOptions() const;
  // Sets the controls the option table names for its switches and texts.
  void ShowBoundOptions(const pages::BookRequest& request);
  // The control the option table names for `spec`, or nothing.
  QObject* BoundControl(const pages::OptionSpec& spec) const;
  void StartRun(bool samurai);
  // The page the preview shows of the book it was built as: which the preview choice names.
  int PreviewPage() const;
  void SetRunning(bool running);

  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<pages::BookMaker> maker_;
  QString page_stream_file_;
  QString documents_;
  QString output_file_;
  QString startup_error_;
  bool running_ = false;
  bool close_after_run_ = false;
  int preview_builds_ = 0;
  std::unique_ptr<pages::BookMaker> preview_maker_;

  QLabel *Image1, *Imagea1c, *Image2, *Image4, *Image5;
  QGroupBox* GroupBox1;
  QSpinBox* UpDown1;
  QTabWidget* PageControl1;
  QGroupBox* manygroup;
  QButtonGroup* many_buttons_;
  QCheckBox* cbk_candidates;
  QRadioButton* RadioButton1;
  QGroupBox* ndgroup;
  QButtonGroup* level_buttons_;
  QPushButton* BitBtn2;
  QGroupBox* gpb;
  QProgressBar* pb;
  QPushButton* Button4;
  QPushButton* Button3;
  QGroupBox* bookgroup;  // paper and print choices
  QComboBox* cb_paper;
  QCheckBox* cbk_printready;
  QCheckBox* cbk_unique;
  QCheckBox *cbk_fresh, *cbk_repeats;  // puzzles made during the run; repeats allowed
  QComboBox* cb_design;                // by the paper, book, classic
  QComboBox* cb_answers;               // answers a page in the book design, "Default" first
  QLineEdit *ed_title, *ed_author, *ed_footer;
  QCheckBox *cbk_bold, *cbk_large;  // bold givens, large print (book design)
  QComboBox* cb_preview;            // the page the preview shows: puzzles, answers, ...
  QGroupBox* covergroup;            // "Also make a cover" and its choices
  QCheckBox* cbk_cover;
  QComboBox *cb_stock, *cb_theme;
  QPlainTextEdit* ed_blurb;
  BookPart* bookpart;  // sections, front matter, plans
  // What an opened plan adds to the controls: its seed, its excluded manifests and their
  // puzzles.
  std::optional<uint32_t> plan_seed_;
  // Without an opened plan's seed, the seed the window chose for the book its options give: a
  // new one whenever they give another book. The preview shows that book, Create Now makes it
  // and a saved plan keeps the seed, so that the plan makes it again.
  uint32_t chosen_seed_ = 0;
  std::string chosen_for_;  // the plan of the options the seed was chosen for
  std::shared_ptr<const pages::ExcludedPuzzles> excluded_;
  // The plan last opened: what the window has no control for is saved again as it was.
  pages::BookRequest opened_;
  QLabel* lbl_problem;  // why the chosen options cannot make a book
  QLabel* lbl_summary;  // under the preview: pages, puzzles, spine, the printer's page rules
  QSpinBox* sb_page;    // the page of the book the preview shows, any of them
  QLabel* lbl_page_count;
  bool fresh_preview_ = false;  // the preview shows only the first page of each part
  QPushButton* btn_zoom;        // the page shown, at its printed size
  void ShowActualSize();
  // The preview's grey picture in place of a page, saying why there is none.
  static QPixmap NoPage(const QString& words);
  // The puzzles of a book, every part's.
  static int PuzzlesOf(const pages::BookOptions& book);
  // Shows page `page` of the preview's book.
  void ShowPreviewPage(int page);
  void ShowSummary(bool makeable);
};

}  // namespace quorvel::app
