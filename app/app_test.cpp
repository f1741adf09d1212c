// The window on the offscreen platform, with dialogs that answer at once.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

#include "app/catalogue_translator.h"
#include "app/main_window.h"
#include "app/page_painter.h"
#include "english_words.h"
#include "file_size_limit.h"
#include "pages/option_schema.h"
#include "pages/plan_file.h"
#include "report/page_stream_reader.h"
#include "text/catalogue.h"

namespace quorvel::app {

// Stands in for Dialogs so that no call ever waits on a user. Each method records what the window
// asked and returns an answer the test set beforehand, so a test fills the answer fields, acts on
// the window, then reads the counters and lists.
class FakeDialogs : public Dialogs {
 public:
  // The path SaveFile returns. An empty answer is how a test cancels the save dialog, as
  // enterStartsCreateNow and cancellingTheSaveDialog rely on.
  QString save_answer;
  // ConfirmOverwrite's answer. When it is false the window must leave an existing file as it was,
  // as decliningTheOverwritePrompt checks.
  bool confirm = true;
  // Both counters start at zero for each test, because init builds a new FakeDialogs for every
  // one.
  int save_calls = 0, confirm_calls = 0;
  // Every ShowError text, in order. Most tests require it to be empty, or to hold exactly one
  // message after a single refused action.
  QStringList errors;
  QList<QUrl> opened;
  // Open's return value. When it is false, the window is expected to fall back to ShowCannotOpen,
  // which desktopRequests checks.
  bool open_works = true;
  QStringList not_opened;
  // Called from inside ShowCompletion while the window is still in its finished-run state. This
  // lets a test inspect the window in the middle of a run.
  std::function<void()> on_completion;
  int completions = 0;

  QString SaveFile(QWidget*, const QString&) override {
    ++save_calls;
    return save_answer;
  }
  // A single answer shared by OpenPlan and SavePlan, so a plan saved through the button can be
  // reopened without changing the field.
  QString plan_answer;
  QString OpenPlan(QWidget*, const QString&) override { return plan_answer; }
  QString SavePlan(QWidget*, const QString&) override { return plan_answer; }
  bool ConfirmOverwrite(QWidget*) override {
    ++confirm_calls;
    return confirm;
  }
  void ShowError(QWidget*, const QString& text) override { errors << text; }
  QString completed_cover;
  QStringList completed_summary;
  // The cover, the summary and the count are stored before the hook runs, so the hook already sees
  // this completion counted.
  void ShowCompletion(QWidget*, const QString&, const QString& cover,
                      const QStringList& summary) override {
    completed_cover = cover;
    completed_summary = summary;
    ++completions;
    if (on_completion) on_completion();
  }
  // The URL is recorded even when open_works makes the call report failure.
  bool Open(const QUrl& url) override {
    opened << url;
    return open_works;
  }
  void ShowCannotOpen(QWidget*, const QString& target) override { not_opened << target; }
};

// Qt Test runs init before each private slot and cleanup after it, so every test gets a new window
// and new fake dialogs. The temporary folder, though, lives as long as this one test object.
class AppTest : public QObject {
  Q_OBJECT

 private:
  // Owned by the test and destroyed in cleanup. The window in turn owns the FakeDialogs it was
  // given.
  std::unique_ptr<TForm1> window_;
  // Does not own its object: it points at the FakeDialogs the window owns, so it is only valid
  // while window_ exists.
  FakeDialogs* dialogs_ = nullptr;
  // A member of the single test object, so files written by one test are still there for the later
  // ones.
  QTemporaryDir dir_;

  // Looks a child up by object name. A missing control ends the whole run through qFatal instead
  // of failing only the current test.
  template <class T>
  T* Find(const char* name) {
    T* w = window_->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
  }
  // The item-th radio button of "manygroup", in findChildren order. QList::at asserts if the index
  // is out of range.
  QRadioButton* Many(int item) {
    return qobject_cast<QRadioButton*>(
        Find<QGroupBox>("manygroup")->findChildren<QRadioButton*>().at(item));
  }
  // Counts the five picture labels that are visible relative to the window. The tests expect
  // exactly one of them to be showing.
  int VisiblePictures() {
    int n = 0;
    for (const char* name : {"Image1", "Imagea1c", "Image2", "Image4", "Image5"}) {
      n += Find<QLabel>(name)->isVisibleTo(window_.get());
    }
    return n;
  }
  QString Shown() { return window_->VisiblePreview()->objectName(); }
  // Types a text into a field and leaves it, as a user does: the window checks it then.
  void Type(const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(name);
    edit->setText(text);
    // setText alone does not emit editingFinished, so the signal is emitted by hand to reach the
    // window's check.
    emit edit->editingFinished();
  }
  // Same as Many, but for "ndgroup". previewFollowsTheOptions shows that item 3 gives a page
  // headed Hard.
  QRadioButton* level_radio(int item) {
    return qobject_cast<QRadioButton*>(
        Find<QGroupBox>("ndgroup")->findChildren<QRadioButton*>().at(item));
  }

 private slots:
  void init() {
    // Points the runtime folder at the test's temporary folder before the window is built.
    // aFailedStartUpDisablesCreateNow shows that, with this variable unset, start-up turns to
    // TMPDIR.
    qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
    auto dialogs = std::make_unique<FakeDialogs>();
    // The raw pointer has to be taken before the move, because after the move the unique_ptr is
    // null.
    dialogs_ = dialogs.get();
    window_ = std::make_unique<TForm1>(std::move(dialogs));
    window_->show();
  }
  // Destroying the window also destroys the FakeDialogs, which leaves dialogs_ dangling until the
  // next init.
  void cleanup() { window_.reset(); }

  void startUp() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quorvel Pro 2.6"));
    QCOMPARE(Find<QSpinBox>("UpDown1")->value(), 20);
    QCOMPARE(Find<QSpinBox>("UpDown1")->maximum(), 200);
    QCOMPARE(Find<QTabWidget>("PageControl1")->currentIndex(), 0);
    QVERIFY(!Find<QGroupBox>("gpb")->isVisibleTo(window_.get()));
    QCOMPARE(Shown(), QStringLiteral("Image1"));
    // Only the file name is fixed; the folder in front of it comes from the environment set in
    // init.
    QVERIFY(window_->PageStreamFile().endsWith(QStringLiteral("/tessalyquorvel.pgs")));
    QVERIFY(dialogs_->errors.isEmpty());
    // The defaults are the classic book.
    pages::BookOptions o = window_->Options();
    QCOMPARE(o.layout.paper.width, 8.5);
    QCOMPARE(o.layout.paper.height, 11.0);
    QVERIFY(!o.layout.print_ready && !o.puzzles.unique && !o.Samurai() && o.puzzles.level == 0);
    QCOMPARE(o.layout.per_page, 1);
    // The picture is a real page: dark pixels of rules and digits, sharp at the screen's ratio.
    QPixmap pixmap = window_->VisiblePreview()->pixmap();
    // The logical size is fixed, while the pixel count follows the device pixel ratio compared on
    // the next line. At ratio 2 the image is 818 x 1054 pixels.
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(409, 527));
    QCOMPARE(pixmap.devicePixelRatio(), window_->devicePixelRatioF());
    QImage image = pixmap.toImage();
    int dark = 0;
    // Samples every second pixel in both directions, a quarter of the image. A page holding rules
    // and digits easily passes the 200 dark samples that a blank picture would not reach.
    for (int y = 0; y < image.height(); y += 2) {
      for (int x = 0; x < image.width(); x += 2) dark += qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY(dark > 200);
  }

  // Every caption shows whole and no two controls overlap, at the scale the test runs at (the
  // ctest entries run it at 1x and with QT_SCALE_FACTOR=2).
  void captionsFitAndNothingOverlaps() {
    // Shrinking to the minimum size makes the layout as tight as it gets, and processEvents lets
    // the resize take effect before sizes are measured.
    window_->resize(window_->minimumSize());
    QApplication::processEvents();
    QSize screen(1280, 720);
    // The 1280 x 720 bound is only checked when no QT_SCALE_FACTOR is set.
    if (qgetenv("QT_SCALE_FACTOR").isEmpty()) {
      QVERIFY2(window_->minimumSize().width() <= screen.width() &&
                   window_->minimumSize().height() <= screen.height(),
               qPrintable(QStringLiteral("%1 x %2")
                              .arg(window_->minimumSize().width())
                              .arg(window_->minimumSize().height())));
    }
    // Each tab shows a different set of controls, so both are laid out and checked in turn.
    for (int tab : {0, 1}) {
      Find<QTabWidget>("PageControl1")->setCurrentIndex(tab);
      QApplication::processEvents();
      QList<QWidget*> shown;
      for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window_.get())) continue;
        bool has_text = false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) has_text = !b->text().isEmpty();
        // Word-wrapped labels are left out because a wrapping label can be narrower than its size
        // hint and still show all of its text.
        if (auto* l = qobject_cast<QLabel*>(w)) has_text = !l->text().isEmpty() && !l->wordWrap();
        if (auto* g = qobject_cast<QGroupBox*>(w)) has_text = !g->title().isEmpty();
        if (!has_text) continue;
        shown << w;
        QSize hint = w->sizeHint();
        QVERIFY2(w->width() >= hint.width() && w->height() >= hint.height(),
                 qPrintable(w->objectName() + QStringLiteral(" is %1 x %2, needs %3 x %4")
                                                  .arg(w->width())
                                                  .arg(w->height())
                                                  .arg(hint.width())
                                                  .arg(hint.height())));
      }
      for (QWidget* a : shown) {
        for (QWidget* b : shown) {
          // Geometry is in parent coordinates, so only siblings can be compared. Each pair is
          // checked in both orders, which costs time but changes nothing.
          if (a == b || a->parentWidget() != b->parentWidget()) continue;
          QVERIFY2(!a->geometry().intersects(b->geometry()),
                   qPrintable(a->objectName() + QStringLiteral(" overlaps ") + b->objectName()));
        }
      }
    }
  }

  // The option table's switches, texts and choices are bound to the controls it names: each
  // control exists and is of its option's kind, and what is set in it reaches the request and
  // back.
  void theOptionTableBindsItsControls() {
    int bound = 0;
    // One request is edited for every bound option and then pushed into the window as a whole, so
    // a control that ignores its value shows up in the second loop.
    pages::BookRequest shown = window_->Request();
    for (const pages::OptionSpec& spec : pages::BookOptionSpecs()) {
      // Options without a control are plan-only and are skipped here and in the second loop alike.
      if (spec.control.empty()) continue;
      ++bound;
      const QString name =
          QString::fromLatin1(spec.control.data(), static_cast<qsizetype>(spec.control.size()));
      QObject* control = window_->findChild<QObject*>(name);
      QVERIFY2(control, qPrintable(name));
      if (spec.type == pages::OptionType::kSwitch) {
        auto* box = qobject_cast<QCheckBox*>(control);
        QVERIFY2(box, qPrintable(name));
        // Flipping the switch from its current value guarantees that the request differs from the
        // default.
        spec.set_on(shown, !spec.get_on(shown));
      } else if (auto* choice = qobject_cast<QComboBox*>(control)) {
        // The choice's last item, never the default: its value set in the request.
        QVERIFY2(choice->count() > 1 && choice->itemData(0).toString().isEmpty() ==
                                            (spec.type != pages::OptionType::kText),
                 qPrintable(name));
        // The last item's data is taken as a string. For a numeric option it goes through
        // std::stod below, which throws if the data is not a number.
        const std::string value = choice->itemData(choice->count() - 1).toString().toStdString();
        const std::string problem =
            spec.set_text ? spec.set_text(shown, value) : spec.set_number(shown, std::stod(value));
        QVERIFY2(problem.empty(), problem.c_str());
      } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // A whole number short of the spin box's most, never its default.
        QCOMPARE(spec.type, pages::OptionType::kWhole);
        // One below the maximum is valid and differs from the default: a spin box capped at 200
        // gets 199.
        QVERIFY2(spec.set_number(shown, spin->maximum() - 1).empty(), qPrintable(name));
      } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        // The group's last button, never the default: its value set in the request.
        QVERIFY2(group->buttons().size() > 1, qPrintable(name));
        // The group's buttons carry their option value in a dynamic "value" property, not in their
        // captions.
        const std::string value =
            group->buttons().last()->property("value").toString().toStdString();
        const std::string problem =
            spec.set_text ? spec.set_text(shown, value) : spec.set_number(shown, std::stod(value));
        QVERIFY2(problem.empty(), problem.c_str());
      } else {
        QCOMPARE(spec.type, pages::OptionType::kText);
        QVERIFY2(qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control),
                 qPrintable(name));
        // A text unlike any default, for example "Set title" for an option named title.
        spec.set_text(shown, "Set " + std::string(spec.name));
      }
    }
    // A lower bound, so a table that loses its control names cannot pass by binding almost
    // nothing.
    QVERIFY(bound >= 22);
    // Round trip: the request is written into the controls and then read back out of them.
    window_->SetRequest(shown);
    const pages::BookRequest read = window_->Request();
    for (const pages::OptionSpec& spec : pages::BookOptionSpecs()) {
      if (spec.control.empty()) continue;
      // Candidates print at one puzzle a page only: the window clears them at four.
      if (spec.name == "candidates" && shown.book.layout.per_page != 1) {
        QVERIFY(!spec.get_on(read));
        continue;
      }
      if (spec.type == pages::OptionType::kSwitch) {
        QVERIFY2(spec.get_on(read) == spec.get_on(shown), spec.name.data());
      } else if (spec.get_number) {
        QVERIFY2(spec.get_number(read) == spec.get_number(shown), spec.name.data());
      } else {
        QCOMPARE(spec.get_text(read), spec.get_text(shown));
      }
    }
  }

  // Every word the window shows comes from the catalogue: with a pseudo-translation (every vowel
  // accented) no word of the English messages is left in a caption, a list, a placeholder, a
  // tooltip or the problem line.
  void theWindowSpeaksItsCatalogue() {
    std::string problem;
    // On failure, problem receives the reason, which the check below prints.
    std::optional<text::Catalogue> pseudo = text::Catalogue::Load(QUORVEL_PSEUDO_MO, &problem);
    QVERIFY2(pseudo, problem.c_str());
    // The pseudo catalogue stays in use for as long as this object lives, which is to the end of
    // the test.
    text::UseCatalogue use(*pseudo);
    CatalogueTranslator translator;
    // The translator is installed before the window is built, so the captions are made already
    // translated.
    QApplication::installTranslator(&translator);
    // A window of its own, separate from window_, so that it is built under the pseudo catalogue.
    TForm1 window(std::make_unique<FakeDialogs>());
    window.show();
    // A problem on the problem line: an ISBN with a wrong check digit.
    window.findChild<QComboBox*>(QStringLiteral("cb_design"))->setCurrentIndex(1);
    auto* isbn = window.findChild<QLineEdit*>(QStringLiteral("ed_isbn"));
    isbn->setText(QStringLiteral("0-306-40615-3"));
    emit isbn->editingFinished();
    QApplication::processEvents();
    QStringList shown;
    // Gathers every text a user could read: tooltips, captions, list items, placeholders, tab
    // titles and table headers.
    for (QWidget* w : window.findChildren<QWidget*>()) {
      shown << w->toolTip();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) shown << b->text();
      if (auto* l = qobject_cast<QLabel*>(w)) shown << l->text();
      if (auto* g = qobject_cast<QGroupBox*>(w)) shown << g->title();
      if (auto* e = qobject_cast<QLineEdit*>(w)) shown << e->placeholderText();
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
      }
      if (auto* t = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < t->count(); ++i) shown << t->tabText(i);
      }
      if (auto* t = qobject_cast<QTableWidget*>(w)) {
        for (int i = 0; i < t->columnCount(); ++i) shown << t->horizontalHeaderItem(i)->text();
      }
    }
    // Removed before the strings are checked, so the checks themselves run without the translator.
    QApplication::removeTranslator(&translator);
    const std::string all = shown.join(QStringLiteral("\n")).toStdString();
    // EnglishWords reads the words of the English message template, and EnglishIn finds which of
    // them survive in the gathered text. Joined turns those into one string that is empty when
    // none are left.
    const std::string left =
        testing::Joined(testing::EnglishIn(all, testing::EnglishWords(QUORVEL_POT)));
    QVERIFY2(left.empty(), left.c_str());
    // These accented phrases prove that translations actually reached the window. Without them, an
    // empty result could come from a window that shows no text at all.
    for (const char* words : {"Crèàtè Nòw", "Lèttèr (8.5 x 11 ìn)", "Èxtrèmè Sùdòkù",
                              "thè ÌSBN \"0-306-40615-3\" hàs thè chèck dìgìt 3"}) {
      QVERIFY2(all.find(words) != std::string::npos, words);
    }
  }

  void previewFollowsTheOptions() {
    // A renderer that only records what the test needs: the paper width at the start of each page
    // and every left-aligned text. All other drawing is ignored.
    struct Seen : report::TRenderer {
      double width = 0;
      QStringList texts;
      void BeginPage() override { width = PaperWidth; }
      void PrintLeft(std::string_view t, double, double) override {
        texts << QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
      }
      void PrintCenter(std::string_view, double, double) override {}
      void PrintRight(std::string_view, double, double) override {}
      void PrintBlock(std::string_view, double, double, double) override {}
      void MoveTo(double, double) override {}
      void LineTo(double, double) override {}
    };
    // Each call replays page 1 of the current preview recording into a new Seen, so it always
    // reflects the latest options.
    auto seen = [&] {
      auto s = std::make_unique<Seen>();
      report::TPageStreamReader(window_->PreviewRecording(), *s).Replay(1);
      return s;
    };
    QVERIFY(seen()->texts.contains(QStringLiteral("Very Easy Sudoku by Quorvel Pro")));
    QCOMPARE(seen()->width, 8.5);
    // Each option change below should rebuild the preview exactly once: the level adds 1, the
    // paper 1, and the next three controls 3, which gives builds + 5.
    int builds = window_->PreviewBuilds();
    Find<QGroupBox>("ndgroup")->findChildren<QRadioButton*>().at(3)->click();
    QVERIFY(seen()->texts.contains(QStringLiteral("Hard Sudoku by Quorvel Pro")));
    QCOMPARE(window_->PreviewBuilds(), builds + 1);
    auto* paper = Find<QComboBox>("cb_paper");
    paper->setCurrentIndex(paper->findText(QStringLiteral("6 x 9 in")));
    QCOMPARE(seen()->width, 6.0);
    QCOMPARE(window_->PreviewBuilds(), builds + 2);
    Find<QCheckBox>("cbk_unique")->click();
    Find<QCheckBox>("cbk_printready")->click();
    Find<QSpinBox>("UpDown1")->setValue(7);
    QCOMPARE(window_->PreviewBuilds(), builds + 5);
    pages::BookOptions o = window_->Options();
    QVERIFY(o.puzzles.unique && o.layout.print_ready && o.layout.pages == 7 &&
            o.layout.paper.width == 6);
    // Exactly one of the five pictures stays visible after all of these changes.
    QCOMPARE(VisiblePictures(), 1);
  }

  void aRefusedPaperIsShownBeforeTheRun() {
    auto* paper = Find<QComboBox>("cb_paper");
    auto* problem = Find<QLabel>("lbl_problem");
    auto* design = Find<QComboBox>("cb_design");
    QVERIFY(!problem->isVisibleTo(window_.get()));
    // Recorded so the test can show that a long message does not grow the window.
    const QSize size = window_->size();
    // The classic design cannot scale its text onto 5 x 8 in.
    design->setCurrentIndex(design->findText(QStringLiteral("Classic")));
    paper->setCurrentIndex(paper->findText(QStringLiteral("5 x 8 in")));
    QVERIFY(problem->isVisibleTo(window_.get()));
    QVERIFY2(problem->text().contains(QStringLiteral("the smallest paper of this shape is")),
             qPrintable(problem->text()));
    // The whole message shows, in the window's scrolling columns: the window keeps its size.
    QApplication::processEvents();
    QCOMPARE(window_->size(), size);
    QVERIFY2(problem->height() >= problem->sizeHint().height() &&
                 problem->width() >= problem->sizeHint().width(),
             qPrintable(QStringLiteral("%1 x %2, needs %3 x %4")
                            .arg(problem->width())
                            .arg(problem->height())
                            .arg(problem->sizeHint().width())
                            .arg(problem->sizeHint().height())));
    // With a problem showing, Create Now asks for no file name. It reports the same text, with its
    // line breaks turned into spaces.
    Find<QPushButton>("BitBtn2")->click();
    QCOMPARE(dialogs_->save_calls, 0);
    QCOMPARE(dialogs_->errors.size(), 1);
    QCOMPARE(dialogs_->errors[0], problem->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // Paper index 0 clears the problem. The design is reset after it, so the next test starts from
    // the defaults.
    paper->setCurrentIndex(0);
    QVERIFY(!problem->isVisibleTo(window_.get()));
    design->setCurrentIndex(0);
  }

  void theBookDesignsChoicesReachTheBookAndThePreview() {
    auto* paper = Find<QComboBox>("cb_paper");
    auto* problem = Find<QLabel>("lbl_problem");
    // By the paper, 5 x 8 in gets the book design, which fits it.
    paper->setCurrentIndex(paper->findText(QStringLiteral("5 x 8 in")));
    QVERIFY2(!problem->isVisibleTo(window_.get()), qPrintable(problem->text()));
    QVERIFY(window_->Options().BookDesign());
    // The surrounding spaces are trimmed away before the title reaches the options.
    Type("ed_title", QStringLiteral("  My Puzzles  "));
    Type("ed_author", QStringLiteral("A. Writer"));
    auto* answers = Find<QComboBox>("cb_answers");
    answers->setCurrentIndex(answers->findText(QStringLiteral("9")));
    pages::BookOptions o = window_->Options();
    QCOMPARE(QString::fromStdString(o.layout.title), QStringLiteral("My Puzzles"));
    QCOMPARE(QString::fromStdString(o.layout.author), QStringLiteral("A. Writer"));
    QCOMPARE(o.AnswersPerPage(), 9);
    // The preview switches to the first answer page and back.
    const QImage puzzle_page = window_->VisiblePreview()->pixmap().toImage();
    auto* preview = Find<QComboBox>("cb_preview");
    // Preview index 1 is the first answer page, and index 0 brings back exactly the same puzzle
    // image.
    preview->setCurrentIndex(1);
    const QImage answer_page = window_->VisiblePreview()->pixmap().toImage();
    QVERIFY(answer_page != puzzle_page);
    preview->setCurrentIndex(0);
    QVERIFY(window_->VisiblePreview()->pixmap().toImage() == puzzle_page);
    Find<QCheckBox>("cbk_large")->click();
    // Large print switches on bold givens as well. The second click restores the earlier state.
    QVERIFY(window_->Options().layout.large_print && window_->Options().BoldGivens());
    Find<QCheckBox>("cbk_large")->click();
    // A count the design does not have is refused in red before any run.
    answers->setCurrentIndex(answers->findText(QStringLiteral("2")));
    QVERIFY(problem->isVisibleTo(window_.get()));
    QVERIFY2(problem->text().contains(QStringLiteral("4, 6, 9 or 12")),
             qPrintable(problem->text()));
    answers->setCurrentIndex(0);
    Find<QLineEdit>("ed_title")->clear();
    Find<QLineEdit>("ed_author")->clear();
    paper->setCurrentIndex(0);
    // Back on the first paper, the book design no longer applies.
    QVERIFY(!window_->Options().BookDesign());
  }

  void theBookPartMakesSectionsFrontMatterAndPlans() {
    Find<QComboBox>("cb_paper")
        ->setCurrentIndex(Find<QComboBox>("cb_paper")->findText(QStringLiteral("6 x 9 in")));
    // Two sections from the simple options, the second made Samurai, then moved first.
    level_radio(1)->click();
    Many(1)->click();
    Find<QPushButton>("btn_add_section")->click();
    Find<QPushButton>("btn_add_section")->click();
    auto* table = Find<QTableWidget>("tbl_sections");
    QCOMPARE(table->rowCount(), 2);
    // Kind index 1 in column 0 makes the row Samurai, and column 2 holds the count. processEvents
    // lets the row's controls settle before the name cell is edited.
    qobject_cast<QComboBox*>(table->cellWidget(1, 0))->setCurrentIndex(1);
    qobject_cast<QSpinBox*>(table->cellWidget(1, 2))->setValue(3);
    QApplication::processEvents();
    table->item(1, 4)->setText(QStringLiteral("Samurai Warm-up"));
    // Row 1 is moved up, so the Samurai section becomes sections[0].
    table->selectRow(1);
    Find<QPushButton>("btn_section_up")->click();
    pages::BookOptions o = window_->Options();
    QCOMPARE(o.sections.size(), size_t{2});
    QVERIFY(o.sections[0].Samurai());
    QCOMPARE(o.sections[0].count, 3);
    QCOMPARE(o.sections[0].per_page, 1);
    QCOMPARE(QString::fromStdString(o.sections[0].name), QStringLiteral("Samurai Warm-up"));
    QVERIFY(!o.sections[1].Samurai());
    QCOMPARE(o.sections[1].level, 1);
    QCOMPARE(o.sections[1].per_page, 2);
    // The copied count is the default 20 pages times 2 puzzles a page, which gives 40. The Samurai
    // row shows one puzzle a page.
    QCOMPARE(o.sections[1].count, 40);
    // Front matter and the title page's words.
    for (const char* box : {"cbk_front_title", "cbk_front_contents", "cbk_front_rules"}) {
      Find<QCheckBox>(box)->click();
    }
    Type("ed_title", QStringLiteral("Window Book"));
    Type("ed_subtitle", QStringLiteral("Made in the window"));
    // A valid ISBN, so the problem line stays hidden and the title page can be previewed.
    Type("ed_isbn", QStringLiteral("978-0-306-40615-7"));
    o = window_->Options();
    QVERIFY(o.front.title && o.front.contents && o.front.rules && !o.front.copyright);
    QVERIFY(o.BookDesign());
    QVERIFY2(!Find<QLabel>("lbl_problem")->isVisibleTo(window_.get()),
             qPrintable(Find<QLabel>("lbl_problem")->text()));
    // The preview shows the title page and the contents.
    auto* preview = Find<QComboBox>("cb_preview");
    const QImage puzzle_page = window_->VisiblePreview()->pixmap().toImage();
    // Preview indexes 2 and 3 are the title page and the contents page. Each must differ from the
    // other pages.
    preview->setCurrentIndex(2);
    const QImage title_page = window_->VisiblePreview()->pixmap().toImage();
    preview->setCurrentIndex(3);
    const QImage contents_page = window_->VisiblePreview()->pixmap().toImage();
    QVERIFY(title_page != puzzle_page && contents_page != title_page);
    preview->setCurrentIndex(0);
    // A bad ISBN is refused in red before any run.
    // Typed but not yet left, a half-made ISBN is not checked; left, it is.
    Find<QLineEdit>("ed_isbn")->setText(QStringLiteral("978-0-306"));
    QVERIFY(!Find<QLabel>("lbl_problem")->isVisibleTo(window_.get()));
    Type("ed_isbn", QStringLiteral("978-0-306-40615-8"));
    QVERIFY(Find<QLabel>("lbl_problem")->isVisibleTo(window_.get()));
    QVERIFY(Find<QLabel>("lbl_problem")->text().contains(QStringLiteral("check digit")));
    Type("ed_isbn", QStringLiteral("978-0-306-40615-7"));

    // Save plan, change everything, open it again: the same book.
    dialogs_->plan_answer = dir_.filePath(QStringLiteral("window.toml"));
    Find<QPushButton>("btn_save_plan")->click();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    // The reference text uses a fixed file name, so the comparisons below differ only when the
    // request differs.
    const std::string saved = pages::PlanFileText(window_->Request(), "x.toml");
    table->selectRow(0);
    Find<QPushButton>("btn_remove_section")->click();
    Find<QCheckBox>("cbk_front_title")->click();
    Find<QComboBox>("cb_paper")->setCurrentIndex(0);
    QVERIFY(pages::PlanFileText(window_->Request(), "x.toml") != saved);
    // Reopening the saved plan must bring back both sections and the front matter that were just
    // removed.
    Find<QPushButton>("btn_open_plan")->click();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    QCOMPARE(pages::PlanFileText(window_->Request(), "x.toml"), saved);
    QCOMPARE(table->rowCount(), 2);
    // Ctrl+S saves the plan as its button does.
    dialogs_->plan_answer = dir_.filePath(QStringLiteral("keys.toml"));
    // The shortcut is found by its standard Save key and triggered by its signal, not by key
    // presses.
    for (QShortcut* shortcut : window_->findChildren<QShortcut*>()) {
      if (shortcut->key() == QKeySequence(QKeySequence::Save)) emit shortcut->activated();
    }
    QVERIFY(QFile::exists(dialogs_->plan_answer));
    // F1 opens the README.
    for (QShortcut* shortcut : window_->findChildren<QShortcut*>()) {
      if (shortcut->key() == QKeySequence(QKeySequence::HelpContents)) emit shortcut->activated();
    }
    QVERIFY(!dialogs_->opened.isEmpty());
    QVERIFY(dialogs_->opened.last().toLocalFile().endsWith(QStringLiteral("README.md")));
    QVERIFY(QFileInfo::exists(dialogs_->opened.last().toLocalFile()));
    dialogs_->plan_answer = dir_.filePath(QStringLiteral("window.toml"));
    // A bad plan is refused with its line and key.
    QFile bad(dir_.filePath(QStringLiteral("bad.toml")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The plan misspells a key on its second line; the refusal ends with the file name, the line
    // and the key.
    bad.write("paper = \"6x9\"\nlevle = 2\n");
    bad.close();
    dialogs_->plan_answer = bad.fileName();
    Find<QPushButton>("btn_open_plan")->click();
    QCOMPARE(dialogs_->errors.size(), 1);
    QVERIFY2(dialogs_->errors.first().endsWith(QStringLiteral("bad.toml:2: unknown key 'levle'")),
             qPrintable(dialogs_->errors.first()));
    // A refused plan leaves the window's request exactly as it was before the attempt.
    QCOMPARE(pages::PlanFileText(window_->Request(), "x.toml"), saved);
  }

  void plansSavedInAGermanLocaleOpenAgain() {
    // The window runs in the user's locale; a decimal comma must never reach a plan.
    struct Restore {
      // The locale name is copied into a std::string at once, because the string setlocale returns
      // may be overwritten by the next call. The destructor restores it even when a check returns
      // early.
      std::string locale = setlocale(LC_ALL, nullptr);
      ~Restore() { setlocale(LC_ALL, locale.c_str()); }
    } restore;
    // setlocale returns null when the locale is not available, so the test is skipped there
    // instead of failing.
    if (!setlocale(LC_ALL, "de_DE.UTF-8")) QSKIP("the de_DE.UTF-8 locale is not installed");
    auto* paper = Find<QComboBox>("cb_paper");
    paper->setCurrentIndex(paper->findText(QStringLiteral("A4 (8.27 x 11.69 in)")));
    dialogs_->plan_answer = dir_.filePath(QStringLiteral("a4.toml"));
    Find<QPushButton>("btn_save_plan")->click();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    QFile saved(dialogs_->plan_answer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // Even under a locale that writes decimal commas, the saved plan uses dots.
    QVERIFY2(text.contains("paper = '8.27x11.69'"), text.constData());
    paper->setCurrentIndex(0);
    Find<QPushButton>("btn_open_plan")->click();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    QCOMPARE(window_->Options().layout.paper.width, 8.27);
    // A plan's numbers the window has no control for read and write the same way.
    QFile spine(dir_.filePath(QStringLiteral("spine.toml")));
    QVERIFY(spine.open(QIODevice::WriteOnly));
    // The spine width has no control in the window, yet it has to survive reading the plan and
    // writing it again.
    spine.write("paper = '6x9'\nprint_ready = true\ncover = 'c.pdf'\nspine_width = 0.3125\n");
    spine.close();
    dialogs_->plan_answer = spine.fileName();
    Find<QPushButton>("btn_open_plan")->click();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    // value_or(0) makes a missing spine width fail the comparison instead of throwing.
    QCOMPARE(window_->Request().cover.spine_width.value_or(0), 0.3125);
    QVERIFY(pages::PlanFileText(window_->Request(), "x.toml").find("spine_width = 0.3125") !=
            std::string::npos);
    // A plan whose excluded manifest is a folder is refused, not a crash.
    QDir(dir_.path()).mkdir(QStringLiteral("folder.json"));
    QFile plan(dir_.filePath(QStringLiteral("folder.toml")));
    QVERIFY(plan.open(QIODevice::WriteOnly));
    plan.write("exclude = [\"folder.json\"]\n");
    plan.close();
    dialogs_->plan_answer = plan.fileName();
    Find<QPushButton>("btn_open_plan")->click();
    QCOMPARE(dialogs_->errors.size(), 1);
    QVERIFY2(dialogs_->errors.first().contains(QStringLiteral("not a manifest (a folder)")),
             qPrintable(dialogs_->errors.first()));
  }

  void aPlanWithEveryKeyIsSavedAsItWasOpened() {
    // Every key a whole book's plan can hold, the window's controls or not: opened and saved again,
    // the plan says the same.
    QFile manifest(dir_.filePath(QStringLiteral("v1.json")));
    QVERIFY(manifest.open(QIODevice::WriteOnly));
    // A small manifest with an empty puzzle list, so that the plan's exclude entry names a file
    // that exists.
    manifest.write(
        ("{\"program\": \"" + std::string(kProgramName) + "\", \"manifest\": 2, \"puzzles\": []}")
            .c_str());
    manifest.close();
    QFile plan(dir_.filePath(QStringLiteral("every.toml")));
    QVERIFY(plan.open(QIODevice::WriteOnly));
    plan.write(
        "title = 'Every Key'\nfooter = 'Lee Press, Leeds'\nauthor = 'Ana Lee'\n"
        "subtitle = 'Volume Two'\npublisher = 'Lee Press'\ncopyright = 'Ana Lee'\n"
        "isbn = '978-0-306-40615-7'\nedition = 'Second edition'\npaper = '6x9'\n"
        "print_ready = true\nunique = true\ndesign = 'book'\nanswers_per_page = 4\n"
        "bold_givens = true\nseed = 77\noutput = 'every.pdf'\nmanifest = 'every.json'\n"
        "exclude = ['v1.json']\ncover = 'every-cover.pdf'\npaper_stock = 'cream'\n"
        "spine_width = 0.3125\nblurb = 'Puzzles for the road.'\ncover_theme = 'forest'\n"
        "cover_guides = true\nprinter = 'ingramspark'\nbarcode = true\nprice = 'GBP 9.99'\n"
        "publisher_address = '1 Mill Lane, Leeds'\nwebsite = 'leepress.example'\n"
        "keywords = 'sudoku, puzzles'\n"
        "[front_matter]\ntitle = true\ncopyright = true\nrules = true\ncontents = true\n"
        "section_pages = true\n"
        "[[section]]\nkind = 'standard'\nlevel = 'easy'\ncount = 12\nlayout = 2\n"
        "name = 'Warm-up'\n"
        "[[section]]\nkind = 'jigsaw'\nlevel = 'hard'\ncount = 4\nlayout = 1\n");
    plan.close();
    // ReadPlanFile returns an empty string on success; this direct read is the reference for the
    // window's version.
    pages::BookRequest read;
    QCOMPARE(QString::fromStdString(pages::ReadPlanFile(plan.fileName().toStdString(), read)),
             QString());
    dialogs_->plan_answer = plan.fileName();
    Find<QPushButton>("btn_open_plan")->click();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    const std::string saved_as = dir_.filePath(QStringLiteral("again.toml")).toStdString();
    // Both texts are made for the same save path, so any difference comes only from a key the
    // window dropped or changed.
    QCOMPARE(QString::fromStdString(pages::PlanFileText(window_->Request(), saved_as)),
             QString::fromStdString(pages::PlanFileText(read, saved_as)));
  }

  void variantSectionsOfferOnlyTheirLevelsAndLayouts() {
    Find<QComboBox>("cb_paper")
        ->setCurrentIndex(Find<QComboBox>("cb_paper")->findText(QStringLiteral("6 x 9 in")));
    // Level item 5, the Extreme level, is copied into the new section.
    level_radio(5)->click();
    Find<QPushButton>("btn_add_section")->click();
    auto* table = Find<QTableWidget>("tbl_sections");
    // The combo box in the given column of the table's only row.
    auto cell = [table](int column) {
      return qobject_cast<QComboBox*>(table->cellWidget(0, column));
    };
    // Made 4x4, an Extreme section becomes the kind's hardest level, Easy.
    cell(0)->setCurrentIndex(cell(0)->findText(QStringLiteral("4x4")));
    QApplication::processEvents();
    QCOMPARE(cell(1)->count(), 2);
    QCOMPARE(cell(1)->currentText(), QStringLiteral("Easy"));
    // The item is looked up in the model because a disabled item stays in the list and is only
    // marked as unavailable.
    const auto* layouts = qobject_cast<QStandardItemModel*>(cell(3)->model());
    QVERIFY(!layouts->item(cell(3)->findText(QStringLiteral("1 + candidates")))->isEnabled());
    // The layout "4" gives four puzzles a page, and the problem line stays hidden.
    cell(3)->setCurrentIndex(cell(3)->findText(QStringLiteral("4")));
    pages::BookOptions o = window_->Options();
    QCOMPARE(o.sections.size(), size_t{1});
    QVERIFY(o.sections[0].kind == puzzle::PuzzleKind::kFour);
    QCOMPARE(o.sections[0].level, 1);
    QCOMPARE(o.sections[0].per_page, 4);
    QVERIFY2(!Find<QLabel>("lbl_problem")->isVisibleTo(window_.get()),
             qPrintable(Find<QLabel>("lbl_problem")->text()));
    // Jigsaw has all six levels; the level chosen is the level kept.
    cell(0)->setCurrentIndex(cell(0)->findText(QStringLiteral("Jigsaw")));
    QApplication::processEvents();
    // Jigsaw offers all six levels, and Expert is stored as level 4.
    QCOMPARE(cell(1)->count(), 6);
    cell(1)->setCurrentIndex(cell(1)->findText(QStringLiteral("Expert")));
    o = window_->Options();
    QVERIFY(o.sections[0].kind == puzzle::PuzzleKind::kJigsaw);
    QCOMPARE(o.sections[0].level, 4);
    // The plan has to name the kind exactly once, for the one section.
    QCOMPARE(QString::fromStdString(pages::PlanFileText(window_->Request(), "x.toml"))
                 .count(QStringLiteral("kind = 'jigsaw'")),
             1);
  }

  void alsoMakeACover() {
    // Dated as the command line's run below is, so that the two books can be compared.
    qputenv("SOURCE_DATE_EPOCH", "1790000000");
    Find<QComboBox>("cb_paper")
        ->setCurrentIndex(Find<QComboBox>("cb_paper")->findText(QStringLiteral("6 x 9 in")));
    Find<QSpinBox>("UpDown1")->setValue(60);
    auto* problem = Find<QLabel>("lbl_problem");
    // A cover needs a print-ready book, so the problem line shows until print-ready is switched
    // on.
    Find<QCheckBox>("cbk_cover")->click();
    QVERIFY(problem->isVisibleTo(window_.get()));
    QVERIFY2(problem->text().contains(QStringLiteral("Print-ready")), qPrintable(problem->text()));
    Find<QCheckBox>("cbk_printready")->click();
    QVERIFY2(!problem->isVisibleTo(window_.get()), qPrintable(problem->text()));
    Find<QComboBox>("cb_theme")->setCurrentIndex(2);
    Find<QPlainTextEdit>("ed_blurb")->setPlainText(QStringLiteral("Sixty puzzles for the road."));
    // The preview shows the cover: wider than tall, back, spine and front side by side.
    const QImage page = window_->VisiblePreview()->pixmap().toImage();
    // Preview index 4 is the cover.
    Find<QComboBox>("cb_preview")->setCurrentIndex(4);
    const QImage cover = window_->VisiblePreview()->pixmap().toImage();
    QVERIFY(cover != page);
    // A blurb too long for the back is refused before any run.
    QString longer;
    // 400 repetitions of an 8-character word come to 3200 characters, far more than the back of
    // the cover holds.
    for (int i = 0; i < 400; ++i) longer += QStringLiteral("puzzles ");
    Find<QPlainTextEdit>("ed_blurb")->setPlainText(longer);
    QVERIFY(problem->text().contains(QStringLiteral("blurb")));
    Find<QPlainTextEdit>("ed_blurb")->setPlainText(QStringLiteral("Sixty puzzles for the road."));
    // The run makes the cover beside the book, and the book the preview showed: its first
    // puzzle is the preview's, and a saved plan names the seed that makes it again.
    dialogs_->save_answer = dir_.filePath(QStringLiteral("road"));
    // Taken before the run, so the check below shows that the run reuses the previewed puzzles and
    // does not make new ones.
    const puzzle::Puzzle previewed = window_->PreviewPuzzles().at(0).puzzle;
    Find<QPushButton>("BitBtn2")->click();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    QVERIFY(window_->MadePuzzles().at(0).puzzle == previewed);
    // The completion names the cover and gives the print summary.
    QCOMPARE(dialogs_->completed_cover, dir_.filePath(QStringLiteral("road-cover.pdf")));
    QVERIFY(!dialogs_->completed_summary.isEmpty());
    QVERIFY(dialogs_->completed_summary.join(QLatin1Char('\n')).contains(QStringLiteral("meets:")));
    // The run stores its seed in the request, so a plan saved afterwards makes the same puzzles
    // again.
    QVERIFY(window_->Request().seed.has_value());
    QVERIFY(QString::fromStdString(pages::PlanFileText(window_->Request(), "x.toml"))
                .contains(QStringLiteral("seed = ")));
    // The plan saved from the window makes the same book again from the command line, byte for
    // byte (both dated by SOURCE_DATE_EPOCH).
    dialogs_->plan_answer = dir_.filePath(QStringLiteral("road.toml"));
    Find<QPushButton>("btn_save_plan")->click();
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1790000000"));
    again.setProcessEnvironment(env);
    // Its cover is named after the plan, beside it: road-cover.pdf, the window's own.
    QFile plan_file(dialogs_->plan_answer);
    QVERIFY(plan_file.open(QIODevice::ReadOnly));
    QVERIFY2(plan_file.readAll().contains("cover = 'road-cover.pdf'"), "the plan's cover");
    again.start(QStringLiteral(QUORVEL_BOOK_PROGRAM),
                {QStringLiteral("--plan"), dialogs_->plan_answer, QStringLiteral("--force"),
                 QStringLiteral("-o"), dir_.filePath(QStringLiteral("again.pdf"))});
    // Waits up to 60000 ms, a full minute, for the command-line run.
    QVERIFY(again.waitForFinished(60000));
    QVERIFY2(again.exitCode() == 0, again.readAllStandardError().constData());
    auto bytes_of = [this](const char* name) {
      QFile f(dir_.filePath(QString::fromLatin1(name)));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // bytes_of returns an empty array when a file cannot be read, so the book is first required to
    // be non-empty; otherwise two missing files would compare equal.
    QVERIFY(!bytes_of("road.pdf").isEmpty());
    QVERIFY2(bytes_of("again.pdf") == bytes_of("road.pdf"), "the plan makes another book");
    QFile pdf(dir_.filePath(QStringLiteral("road-cover.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-1.3"));
    QVERIFY(bytes.contains("/TrimBox"));
    QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("road.pdf"))));
    qunsetenv("SOURCE_DATE_EPOCH");
  }

  // The line under the preview: pages and puzzles, and for a print file its spine and the
  // printer's page rules, naming the one a short book fails.
  void theSummaryLineSaysWhatThePrinterWillSay() {
    auto* summary = Find<QLabel>("lbl_summary");
    auto* pages = Find<QSpinBox>("UpDown1");
    const int was = pages->value();
    // Two pages at one puzzle a page gives two puzzles, and with no print file no page rules are
    // checked.
    pages->setValue(2);
    QVERIFY2(summary->text().contains(QStringLiteral(" pages, 2 puzzles")),
             qPrintable(summary->text()));
    QVERIFY(!summary->text().contains(QStringLiteral("FAILS")));
    // Print-ready adds the spine and the printer's page rules, and 2 pages fall short of the
    // 24-page minimum.
    Find<QCheckBox>("cbk_printready")->click();
    QVERIFY2(summary->text().contains(QStringLiteral("FAILS: at least 24 pages")),
             qPrintable(summary->text()));
    QVERIFY(summary->text().contains(QStringLiteral("spine")));
    pages->setValue(30);
    QVERIFY2(summary->text().contains(QStringLiteral("meets kdp's page rules")),
             qPrintable(summary->text()));
    Find<QCheckBox>("cbk_printready")->click();
    // Print-ready is switched off and the page count restored, so no later test starts from
    // changed options.
    pages->setValue(was);
  }

  // Tab follows the columns: Create Now, Visit and Quit end the middle one, then the Book part.
  void tabFollowsTheColumns() {
    QWidget* create = Find<QPushButton>("BitBtn2");
    // Each control's successor in the focus chain is compared directly, so any gap or swap in the
    // order names the control at fault.
    QCOMPARE(create->nextInFocusChain()->objectName(), QStringLiteral("Button4"));
    QCOMPARE(Find<QPushButton>("Button4")->nextInFocusChain()->objectName(),
             QStringLiteral("Button3"));
    QCOMPARE(Find<QPushButton>("Button3")->nextInFocusChain()->objectName(),
             QStringLiteral("ed_subtitle"));
    QCOMPARE(Find<QLineEdit>("ed_title")->nextInFocusChain()->objectName(),
             QStringLiteral("ed_author"));
  }

  // Every access key (Alt and a caption's underlined letter) reaches one control.
  void accessKeysAreUnique() {
    // Maps each lower-cased access key to the caption that claimed it first.
    QMap<QChar, QString> keys;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
      QString text;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
      // A label counts only when it has a buddy, because only then does its access key move focus.
      if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      // Skips captions without an ampersand, an ampersand at the end, and the doubled "&&" that
      // shows a literal ampersand. Only the first ampersand of a caption is considered.
      if (at < 0 || at + 1 >= text.size() || text[at + 1] == QLatin1Char('&')) continue;
      const QChar key = text[at + 1].toLower();
      QVERIFY2(!keys.contains(key), qPrintable(text + QStringLiteral(" and ") + keys[key] +
                                               QStringLiteral(" share Alt+") + key));
      keys[key] = text;
    }
    // A lower bound, so a window that lost its access keys cannot pass with an empty map.
    QVERIFY(keys.size() >= 20);
  }

  // The picker browses every page of the book: as many as the book has, each its own picture.
  void thePagePickerBrowsesTheWholeBook() {
    auto* picker = Find<QSpinBox>("sb_page");
    QVERIFY(picker->isEnabled());
    // The picker's maximum equals the book's page count for the current request.
    QCOMPARE(picker->maximum(), pages::BookPageCount(window_->Request().book));
    const QImage first = window_->VisiblePreview()->pixmap().toImage();
    picker->setValue(picker->maximum());  // the last answer page
    const QImage last = window_->VisiblePreview()->pixmap().toImage();
    QVERIFY(last != first);
    picker->setValue(1);
    QCOMPARE(window_->VisiblePreview()->pixmap().toImage(), first);
    // Actual size: the Letter page 8.5 in wide at the screen's resolution.
    Find<QPushButton>("btn_zoom")->click();
    auto* actual = window_->findChild<QDialog*>(QStringLiteral("actual_size"));
    QVERIFY(actual && actual->isVisible());
    const QPixmap page = actual->findChild<QLabel*>(QStringLiteral("actual_picture"))->pixmap();
    // The pixmap's width divided by its device pixel ratio gives logical pixels; for example, 8.5
    // in at 96 dpi is 816.
    QCOMPARE(qRound(page.width() / page.devicePixelRatio()), qRound(8.5 * window_->logicalDpiX()));
    actual->close();
  }

  // Fresh puzzles are made with the book, which takes seconds: the preview shows the first page
  // of each part, its puzzles the book's first, and the summary says so.
  void aFreshBookPreviewsItsFirstPages() {
    auto* paper = Find<QComboBox>("cb_paper");
    paper->setCurrentIndex(paper->findText(QStringLiteral("6 x 9 in")));
    // With fresh puzzles the page picker is disabled, and the summary says so; switching the
    // option off enables the picker again.
    Find<QCheckBox>("cbk_fresh")->click();
    QVERIFY2(!Find<QLabel>("lbl_problem")->isVisibleTo(window_.get()),
             qPrintable(Find<QLabel>("lbl_problem")->text()));
    QVERIFY2(Find<QLabel>("lbl_summary")->text().contains(QStringLiteral("fresh puzzles")),
             qPrintable(Find<QLabel>("lbl_summary")->text()));
    QVERIFY(!Find<QSpinBox>("sb_page")->isEnabled());
    QVERIFY(window_->Request().book.puzzles.fresh);
    Find<QCheckBox>("cbk_fresh")->click();
    QVERIFY(Find<QSpinBox>("sb_page")->isEnabled());
    paper->setCurrentIndex(0);
  }

  // A page the book lacks is never shown as another: the preview says the book has none.
  void aPreviewOfAPageTheBookLacksSaysSo() {
    auto* preview = Find<QComboBox>("cb_preview");
    const QImage puzzles = window_->VisiblePreview()->pixmap().toImage();
    // Preview index 2 asks for a title page, which the default book does not have.
    preview->setCurrentIndex(2);  // a title page, which the book has not
    const QImage none = window_->VisiblePreview()->pixmap().toImage();
    QVERIFY(none != puzzles);
    // The pixel at (4, 4) has to be the flat grey of the "none" picture, not part of a page.
    QCOMPARE(QColor(none.pixel(4, 4)), QColor(0xd8, 0xd8, 0xd8));
    preview->setCurrentIndex(0);
  }

  void enterStartsCreateNow() {
    // The save dialog's answer is empty, so each Create Now asks for a name once and then does
    // nothing.
    dialogs_->save_answer.clear();  // the save dialog is cancelled
    auto* pages = Find<QSpinBox>("UpDown1");
    pages->setFocus();
    // Return on a spin box and Enter on a combo box both start Create Now, each adding one save
    // call.
    QTest::keyClick(pages, Qt::Key_Return);
    QCOMPARE(dialogs_->save_calls, 1);
    QTest::keyClick(Find<QComboBox>("cb_paper"), Qt::Key_Enter);
    QCOMPARE(dialogs_->save_calls, 2);
  }

  void optionCoupling() {
    auto* box = Find<QCheckBox>("cbk_candidates");
    // Candidates switch to the picture with candidates. Item 1 of "manygroup" clears the box and
    // disables it, and item 0 enables it again but leaves it unchecked.
    box->click();
    QCOMPARE(Shown(), QStringLiteral("Imagea1c"));
    Many(1)->click();
    QVERIFY(!box->isChecked());
    QVERIFY(!box->isEnabled());
    QCOMPARE(Shown(), QStringLiteral("Image2"));
    Many(0)->click();
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isChecked());
    QCOMPARE(Shown(), QStringLiteral("Image1"));
    Many(2)->click();
    QCOMPARE(Shown(), QStringLiteral("Image4"));
    auto* tabs = Find<QTabWidget>("PageControl1");
    // Tab 1 shows its own picture and a default radio button, and going back to tab 0 restores the
    // picture that was shown before.
    tabs->setCurrentIndex(1);
    QCOMPARE(Shown(), QStringLiteral("Image5"));
    QVERIFY(Find<QRadioButton>("RadioButton1")->isChecked());
    tabs->setCurrentIndex(0);
    QCOMPARE(Shown(), QStringLiteral("Image4"));
    QCOMPARE(VisiblePictures(), 1);
  }

  void cancellingTheSaveDialog() {
    dialogs_->save_answer.clear();
    Find<QPushButton>("BitBtn2")->click();
    // A cancelled save asks only once and never shows the progress box.
    QCOMPARE(dialogs_->save_calls, 1);
    QVERIFY(!Find<QGroupBox>("gpb")->isVisibleTo(window_.get()));
  }

  void decliningTheOverwritePrompt() {
    QString file = dir_.filePath(QStringLiteral("existing.pdf"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    dialogs_->save_answer = file;
    // The overwrite prompt is declined, so the file has to keep its four bytes.
    dialogs_->confirm = false;
    Find<QPushButton>("BitBtn2")->click();
    QCOMPARE(dialogs_->confirm_calls, 1);
    QVERIFY(!Find<QGroupBox>("gpb")->isVisibleTo(window_.get()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep"));
  }

  void aWholeRun_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("perPage");
    // Each row gives a tab and an index into "manygroup": the first tab with item 2, then the
    // second tab with item 0.
    QTest::newRow("standard") << 0 << 2;
    QTest::newRow("samurai") << 1 << 0;
  }

  void aWholeRun() {
    QFETCH(int, tab);
    QFETCH(int, perPage);
    // Two pages keeps the run short.
    Find<QSpinBox>("UpDown1")->setValue(2);
    Many(perPage)->click();
    Find<QTabWidget>("PageControl1")->setCurrentIndex(tab);
    dialogs_->save_answer = dir_.filePath(QStringLiteral("book"));  // ".pdf" is added
    bool checked = false;
    dialogs_->on_completion = [&] {
      // While the completion dialog is open the box reads "Done" at 100.
      QCOMPARE(Find<QGroupBox>("gpb")->title(), QStringLiteral("Done"));
      QCOMPARE(Find<QProgressBar>("pb")->value(), 100);
      QVERIFY(Find<QGroupBox>("gpb")->isVisibleTo(window_.get()));
      QVERIFY(!Find<QPushButton>("BitBtn2")->isEnabled());
      QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("book.pdf"))));
      checked = true;
    };
    // The click returns only after the run has finished, since the completion count is already 1
    // when it does.
    Find<QPushButton>("BitBtn2")->click();
    QCOMPARE(dialogs_->completions, 1);
    QVERIFY(checked);
    QVERIFY(dialogs_->errors.isEmpty());
    // After the completion dialog, Create Now is enabled again and the window no longer reports a
    // running run.
    QVERIFY(Find<QPushButton>("BitBtn2")->isEnabled());
    QVERIFY(!window_->Running());
    QFile pdf(dir_.filePath(QStringLiteral("book.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-1.3"));
  }

  void closingWaitsForTheRun() {
    Find<QSpinBox>("UpDown1")->setValue(1);
    dialogs_->save_answer = dir_.filePath(QStringLiteral("closing.pdf"));
    bool still_open = false;
    // Closing from inside the completion hook happens while the run is still in progress, so the
    // window has to stay visible until it ends.
    dialogs_->on_completion = [&] {
      // "Quit" is disabled during a run, and closing the window waits for its end.
      QVERIFY(!Find<QPushButton>("Button3")->isEnabled());
      window_->close();
      still_open = window_->isVisible();
    };
    Find<QPushButton>("BitBtn2")->click();
    // The window is still open inside the hook, and only after the click returns is it hidden.
    QVERIFY(still_open);
    QVERIFY(!window_->isVisible());
  }

  void badNamesAreRefusedBeforeAnyWork_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing folder")
        << QStringLiteral("no-such-folder/book.pdf") << QStringLiteral("no-such-folder");
    // An empty name stands for the temporary folder itself, which is a folder and not a file.
    QTest::newRow("a folder") << QString() << QStringLiteral("is a folder");
    QTest::newRow("trailing slash") << QStringLiteral("sub/") << QStringLiteral("ends in");
  }

  void badNamesAreRefusedBeforeAnyWork() {
    QFETCH(QString, name);
    QFETCH(QString, says);
    // The refusal has to come before any confirm prompt, any progress box or any completion.
    dialogs_->save_answer = name.isEmpty() ? dir_.path() : dir_.filePath(name);
    Find<QSpinBox>("UpDown1")->setValue(1);
    Find<QPushButton>("BitBtn2")->click();
    QCOMPARE(dialogs_->errors.size(), 1);
    QVERIFY2(dialogs_->errors[0].contains(says), qPrintable(dialogs_->errors[0]));
    QCOMPARE(dialogs_->completions, 0);
    QCOMPARE(dialogs_->confirm_calls, 0);
    QVERIFY(!Find<QGroupBox>("gpb")->isVisibleTo(window_.get()));
    QVERIFY(Find<QPushButton>("BitBtn2")->isEnabled());
    QVERIFY(!window_->Running());
  }

  void aFailedRunSaysSo() {
    // A full disk, made with a file-size limit: the PDF cannot be written.
    dialogs_->save_answer = dir_.filePath(QStringLiteral("full.pdf"));
    Find<QSpinBox>("UpDown1")->setValue(200);
    {
      // The limit of 64 * 1024 bytes, 65536, only holds inside this block, around the click. The
      // 200 pages set above make a book well over it.
      testing::FileSizeLimit full_disk(64 * 1024);
      Find<QPushButton>("BitBtn2")->click();
    }
    QCOMPARE(dialogs_->errors.size(), 1);
    QCOMPARE(dialogs_->completions, 0);
    QCOMPARE(Find<QGroupBox>("gpb")->title(), QStringLiteral("Failed: the book was not made"));
    QCOMPARE(Find<QProgressBar>("pb")->value(), 0);
    QVERIFY(Find<QPushButton>("BitBtn2")->isEnabled());
    // Focus goes back to Create Now; on a platform where the window is not active, focus cannot be
    // checked.
    QVERIFY(Find<QPushButton>("BitBtn2")->hasFocus() || !window_->isActiveWindow());
    // The part of the file that was written is gone after the failure.
    QVERIFY(!QFile::exists(dialogs_->save_answer));
  }

  void aFailedStartUpDisablesCreateNow() {
    // The private folder cannot be made: its parent is a file.
    QString blocker = dir_.filePath(QStringLiteral("not-a-folder"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // With the runtime folder unset, start-up turns to TMPDIR, which here names a file, so the
    // private folder cannot be made under it.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", blocker.toUtf8());
    auto dialogs = std::make_unique<FakeDialogs>();
    FakeDialogs* said = dialogs.get();
    TForm1 window(std::move(dialogs));
    // Unset right after construction, because only start-up reads it.
    qunsetenv("TMPDIR");
    QCOMPARE(said->errors.size(), 1);
    QVERIFY2(said->errors[0].contains(QStringLiteral("not-a-folder")), qPrintable(said->errors[0]));
    // The same message is kept by the window and returned by StartupError.
    QCOMPARE(window.StartupError(), said->errors[0]);
    auto* create = window.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    QVERIFY(!create->isEnabled());
    // Calling the slot directly gets round the disabled button and is still refused: no save
    // dialog and no second error.
    window.BitBtn2Click();
    QCOMPARE(said->save_calls, 0);
    QCOMPARE(said->errors.size(), 1);
  }

  void desktopRequests() {
    // Button4 asks the desktop to open a single fixed web address.
    Find<QPushButton>("Button4")->click();
    QCOMPARE(dialogs_->opened.size(), 1);
    QCOMPARE(dialogs_->opened[0], QUrl(QStringLiteral("https://www.tessaly.example")));
    QList<QUrl> opened;
    // The completion window is built directly, with a lambda standing in for the desktop so each
    // opened URL is recorded.
    Tfrmwc done(nullptr, QStringLiteral("/home/me/books/book.pdf"),
                [&](const QUrl& url) { opened << url; });
    QCOMPARE(done.windowTitle(), QStringLiteral("Quorvel"));
    QVERIFY(done.minimumSize().width() >= 299 && done.minimumSize().height() >= 108);
    QVERIFY(done.findChild<QLabel*>(QStringLiteral("Label1"))->text() ==
            QStringLiteral("Completed !!!"));
    // Button2 opens the book's folder and Button1 the book itself, in that order.
    done.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    done.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], QUrl::fromLocalFile(QStringLiteral("/home/me/books")));
    QCOMPARE(opened[1], QUrl::fromLocalFile(QStringLiteral("/home/me/books/book.pdf")));
    // A file at the root has the root as its folder and not an empty string.
    QCOMPARE(Tfrmwc::FolderOf(QStringLiteral("/book.pdf")), QStringLiteral("/"));
    // With a cover: its path, the summary and Open Cover.
    Tfrmwc with_cover(nullptr, QStringLiteral("/home/me/books/book.pdf"),
                      [&](const QUrl& url) { opened << url; },
                      QStringLiteral("/home/me/books/book-cover.pdf"),
                      {QStringLiteral("meets: at least 24 pages")});
    const QString facts = with_cover.findChild<QLabel*>(QStringLiteral("lbl_facts"))->text();
    QVERIFY(facts.contains(QStringLiteral("/home/me/books/book-cover.pdf")));
    QVERIFY(facts.contains(QStringLiteral("meets: at least 24 pages")));
    with_cover.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    QCOMPARE(opened.last(), QUrl::fromLocalFile(QStringLiteral("/home/me/books/book-cover.pdf")));
    // When the desktop has no handler, a message shows what could not be opened.
    dialogs_->open_works = false;
    Find<QPushButton>("Button4")->click();
    QCOMPARE(dialogs_->not_opened, QStringList{QStringLiteral("https://www.tessaly.example")});
    // OpenOrSay reports a local file by its path and not as a file URL.
    OpenOrSay(*dialogs_, window_.get(), QUrl::fromLocalFile(QStringLiteral("/home/me/b.pdf")));
    QCOMPARE(dialogs_->not_opened.last(), QStringLiteral("/home/me/b.pdf"));
    // Quit hides the window; cleanup then destroys it.
    Find<QPushButton>("Button3")->click();
    QVERIFY(!window_->isVisible());
  }
};

}  // namespace quorvel::app

// Creates the application and runs the private slots in the order they are declared, each between
// init and cleanup.
QTEST_MAIN(quorvel::app::AppTest)
#include "app_test.moc"
