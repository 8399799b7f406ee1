// The interface in the player's language: every text of the translations is finished and keeps
// the numbers a text fills in, the compiled translations carry each of them, the language is
// chosen as the player's list says, and the menus, the status line and How to Play speak it
// while the game's design's own titles and the rule set's texts stay as they are.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <vector>

#include "EngineFixtures.h"
#include "features/HowToPlay.h"
#include "features/StatusLine.h"
#include "platform/QtToolkit.h"
#include "platform/QtTranslations.h"

namespace {

struct Message {
    QString context, source, translation, type;
};

std::vector<Message> readTs(const QString& path) {
    std::vector<Message> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            m = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            m.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            m.translation = xml.readElementText();
            out.push_back(m);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return out;
}

QStringList tsFiles() {
    return QDir(QStringLiteral(TARNEL_SOURCE_DIR "/translations"))
        .entryList({QStringLiteral("tarnel_*.ts")}, QDir::Files, QDir::Name);
}

// The numbers and names a text fills in (%1, %2, ...), each with how often it appears.
std::multiset<QString> placeholders(const QString& text) {
    std::multiset<QString> found;
    static const QRegularExpression arg(QStringLiteral("%[1-9]"));
    for (auto it = arg.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
    return found;
}

// Single ampersands: the key a dialog's label gives its field.
int mnemonics(const QString& text) {
    return static_cast<int>(QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&')));
}

TEST(Translations, GermanAndFrenchAreThereAndEveryTextIsFinished) {
    const QStringList files = tsFiles();
    EXPECT_TRUE(files.contains(QStringLiteral("tarnel_de.ts")));
    EXPECT_TRUE(files.contains(QStringLiteral("tarnel_fr.ts")));
    for (const QString& name : files) {
        const std::vector<Message> messages =
            readTs(QStringLiteral(TARNEL_SOURCE_DIR "/translations/") + name);
        EXPECT_GT(messages.size(), 50u) << name.toStdString();
        for (const Message& m : messages) {
            const std::string where = name.toStdString() + ": " + m.context.toStdString() + ": \"" +
                                      m.source.toStdString() + "\"";
            EXPECT_TRUE(m.type.isEmpty()) << where << " is " << m.type.toStdString();
            EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where << " has no translation";
            EXPECT_EQ(placeholders(m.translation), placeholders(m.source))
                << where << " fills in other values: \"" << m.translation.toStdString() << "\"";
            EXPECT_EQ(mnemonics(m.translation), mnemonics(m.source)) << where;
        }
    }
}

TEST(Translations, TheCompiledTranslationsCarryEveryText) {
    for (const QString& name : tsFiles()) {
        QString qm = name;
        qm.replace(QStringLiteral(".ts"), QStringLiteral(".qm"));
        QTranslator translator;
        ASSERT_TRUE(translator.load(qm, QString::fromLatin1(platform::kTranslationsFolder)))
            << qm.toStdString() << " is not among the resources";
        for (const Message& m : readTs(QStringLiteral(TARNEL_SOURCE_DIR "/translations/") + name))
            EXPECT_EQ(
                translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData())
                    .toStdString(),
                m.translation.toStdString())
                << qm.toStdString() << ": " << m.source.toStdString();
    }
}

// Takes the game's translations (and Qt's) out of the application again.
void removeTranslations() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

struct LanguageCase {
    const char* name;
    QStringList languages;  // the player's, in order
    const char* installed;
    const char* gameMenu;
};

std::ostream& operator<<(std::ostream& o, const LanguageCase& c) {
    return o << c.name;
}

class Languages : public ::testing::TestWithParam<LanguageCase> {
  protected:
    void TearDown() override { removeTranslations(); }
};

TEST_P(Languages, TheFirstOfThePlayersLanguagesThatTheGameHasIsSpoken) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(platform::installTranslations(*QCoreApplication::instance(), c.languages),
              c.installed);
    EXPECT_EQ(QCoreApplication::translate("Menus", "Game").toStdString(), c.gameMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Languages,
    ::testing::Values(LanguageCase{"German", {"de-DE"}, "de", "Spiel"},
                      LanguageCase{"FrenchOfCanada", {"fr-CA", "fr"}, "fr", "Jeu"},
                      LanguageCase{"OneTheGameLacksThenFrench", {"es-ES", "fr"}, "fr", "Jeu"},
                      // English first: the texts as written, whatever follows.
                      LanguageCase{"EnglishThenGerman", {"en-GB", "de"}, "", "Game"},
                      LanguageCase{"OnlyLanguagesTheGameLacks", {"es", "pt-BR"}, "", "Game"},
                      LanguageCase{"TheCLocale", {"C"}, "", "Game"}),
    [](const auto& info) { return std::string(info.param.name); });

// The help of the real program, in the language the environment asks for.
std::string helpUnder(const std::map<QString, QString>& variables) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(v));
    for (const auto& [name, value] : variables) env.insert(name, value);
    QProcess tarnel;
    tarnel.setProcessEnvironment(env);
    tarnel.start(QStringLiteral(TARNEL_BINARY_DIR "/tarnel"), {QStringLiteral("--help")});
    if (!tarnel.waitForFinished(30000) || tarnel.exitCode() != 0) return {};
    return QString::fromUtf8(tarnel.readAllStandardOutput()).toStdString();
}

TEST(Translations, TheHelpOfTheCommandLineFollowsLanguageAndLang) {
    const std::string english = helpUnder({{"LANG", "C.UTF-8"}});
    EXPECT_NE(english.find("Start with board number N (0 or more)."), std::string::npos) << english;
    const std::string german = helpUnder({{"LANGUAGE", "de"}, {"LANG", "de_DE.UTF-8"}});
    EXPECT_NE(german.find("Beginnt mit dem Spielfeld Nummer N (0 oder größer)."), std::string::npos)
        << german;
    // LANG alone chooses too; Qt's own lines come in the same language where Qt has them.
    const std::string french = helpUnder({{"LANG", "fr_FR.UTF-8"}});
    EXPECT_NE(french.find("Commence avec le plateau numéro N (0 ou plus)."), std::string::npos)
        << french;
    // The options and their values are the same words in every language.
    for (const std::string* help : {&english, &german, &french})
        for (const char* option : {"--board <N>", "--game <NAME>", "--size <WxHxC>", "--check"})
            EXPECT_NE(help->find(option), std::string::npos) << option << " in\n" << *help;
}

// The toolkit's menus, the status line and How to Play with the German translation in place.
class InGerman : public enginetest::EngineFixture {
  protected:
    InGerman() {
        EXPECT_EQ(platform::installTranslations(*QCoreApplication::instance(), {"de"}), "de");
        options.requireOpenGL = false;
    }
    ~InGerman() override { removeTranslations(); }
    platform::QtToolkit::Options options;
    features::Translate translate = [](const char* context, const char* text) {
        return QCoreApplication::translate(context, text).toStdString();
    };
};

QStringList titlesOf(const QList<QAction*>& actions) {
    QStringList titles;
    for (QAction* a : actions)
        if (!a->isSeparator()) titles << a->text().section(QLatin1Char('\t'), 0, 0);
    return titles;
}

TEST_F(InGerman, TheMenusAreGermanAndTheDesignsOwnTitlesStay) {
    platform::QtToolkit tk(options);
    QMenuBar* bar = tk.gameMainWindow()->menuBar();
    EXPECT_EQ(titlesOf(bar->actions()), (QStringList{"Tarnel", "Spiel", "Actions", "Hilfe"}));
    const QList<QAction*> bars = bar->actions();
    EXPECT_EQ(titlesOf(bars[0]->menu()->actions()), (QStringList{"Über Tarnel", "Beenden"}));
    EXPECT_EQ(
        titlesOf(bars[1]->menu()->actions()),
        (QStringList{"Neues Spielfeld", "Dieses Spielfeld neu beginnen", "Rückgängig",
                     "Wiederholen", "Bestenliste", "Spielfeld", "Spiel wählen…", "Andere Spiele",
                     "Regeldatei öffnen…", "Regeln neu laden", "Spiel speichern…", "Spiel laden…",
                     "Steine für Farbenblinde", "Züge animieren", "Vollbild"}));
    EXPECT_EQ(titlesOf(bars[2]->menu()->actions()),
              (QStringList{"Action 1", "Action 2", "Action 3", "Action 4"}));
    EXPECT_EQ(titlesOf(bars[3]->menu()->actions()), (QStringList{"Spielanleitung"}));
    // The Game menu as the game sees it, in the same words.
    EXPECT_EQ(tk.gameMenu().itemAt(static_cast<int>(platform::GameCommand::Undo))->title(),
              "Rückgängig");

    // A rule set binds the first "Actions" item by its design title; the key beside it is
    // named as Qt names keys in German.
    platform::MenuItem* actions = tk.mainMenu().itemAt(1);
    ASSERT_EQ(actions->title(), "Actions");
    actions->submenu()->itemAt(0)->setTitle("Remove Selection");
    actions->submenu()->itemAt(0)->setKeyEquivalent(" ", 0);
    EXPECT_EQ(bars[2]->menu()->actions()[0]->text().toStdString(), "Remove Selection\tLeertaste");
}

TEST_F(InGerman, TheStatusLineIsGermanWithWholeNumbersAndTheGamesOwnName) {
    platform::QtToolkit tk(options);
    EXPECT_EQ(tk.translate("StatusLine", "nothing selected"), "nichts ausgewählt");
    game.gameInfo = enginetest::makeZorede();
    enginetest::setBoard(game, {"aaB", "BCB", "C.A"});
    GameInfo* g = game.gameInfo.get();
    g->score = 1047;
    EXPECT_EQ(features::composeStatusLine(g, 291188, {}, std::nullopt, translate),
              "Zorede \u00b7 Spielfeld 291188 \u00b7 2 Steine in 1 Bereich ausgewählt \u00b7 8 "
              "Steine übrig");
    EXPECT_EQ(
        features::composeStatusLine(g, 7, {true, 1, false}, features::Abandoned{291188}, translate),
        "Zorede \u00b7 Spielfeld 7 \u00b7 8 Steine übrig \u00b7 Spiel vorbei: 1047, Platz "
        "2 der 20 besten \u00b7 Neues Spielfeld (Rückgängig holt Spielfeld 291188 "
        "zurück)");
    EXPECT_EQ(features::composeStatusLine(g, 7, {true, -1, false}, std::nullopt, translate),
              "Zorede \u00b7 Spielfeld 7 \u00b7 8 Steine übrig \u00b7 Spiel vorbei: 1047, nicht "
              "unter den 20 besten");
}

TEST_F(InGerman, HowToPlayIsGermanAroundTheRuleSetsOwnTexts) {
    std::unique_ptr<GameInfo> g =
        TarnelAppDelegate::convertQuietly(TarnelAppDelegate::createZoredeRules());
    ASSERT_NE(g, nullptr);
    const std::string text = features::composeHowToPlay(g.get(), translate);
    // The rule set's name and description, and the design's titles of its moves, as written.
    EXPECT_EQ(text.rfind(g->gameName + "\n\n" + g->gameDescriptionText + "\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("  Leertaste  Remove Selection: entfernt alle ausgewählten Steine\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Select Color Region: wählt den Farbbereich"), std::string::npos) << text;
    // The keys table keeps its columns with keys of more than one byte a character.
    EXPECT_NE(text.find("\n  Strg+Umschalt+Z  Wiederholen: "), std::string::npos) << text;
    EXPECT_NE(text.find("\n  Strg+Q           Beenden\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ctrl+"), std::string::npos) << text;
}

}  // namespace
