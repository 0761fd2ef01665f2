#pragma once
// The window FormSaveOfferAs without its widgets: the tree of the offers
// that have modules, the new offer's number, client and comment, the
// replacement grid and its editors' candidate lists, and the copy with
// replacements (Gen_Comm). The copy refuses a new number already held by an
// offer record or by modules and a source offer that does not exist; it
// copies and rebuilds in one transaction of the offers database (a failure
// changes nothing there), lists the locked modules it could not rebuild,
// and puts the user's construction back afterwards.

#include "offers/build/offer_content.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::offers {

class OfferBuildHost;

struct OfferTreeNode {
    QString key;   // "F1" and the number
    QString tag;   // the number
    QString text;  // number - client / day.month.year
    bool checked = false;
    bool operator==(const OfferTreeNode&) const = default;
};

struct SaveOfferAsServices {
    db::Database* catalog = nullptr;  // candidate lists
    db::Database* glazing = nullptr;
    std::function<void(const QString& message, int32_t code)> log;
    std::function<QString(int n)> langText;  // FormSaveOfferAs's texts
    // MsgBoxOrLog with OK only.
    std::function<void(const QString& message)> tell;
    std::function<QDate()> today;
    // The hardware-colour list of the options panel (its items, in order).
    std::function<QStringList()> hardwareColours;
    // The setting "Show tooltips" when the window loads.
    bool showTooltips = true;
};

class SaveOfferAsModel {
public:
    SaveOfferAsModel(OfferBuildHost& host, SaveOfferAsServices services);

    // The controls.
    QString TextNewID, TextNewName, TextNewComment;
    QString Label1;
    QList<OfferTreeNode> nodes;
    int selected = -1;  // index into nodes
    QList<ReplacementRow> grid;
    QStringList ComTypeColorItems, Color_DescrItems, Hardware_ColorItems, BlindsColorsItems, MosquitosColorsItems;
    bool running = false;

    // The load: the fields from the open offer, the tree, the grid and the
    // lists (the workstation asks about the open module's changes first).
    void Form_Load();
    void Load_From_DB();
    QString Make_Report_string() const;
    void TreeView1_NodeCheck(int node, bool checked);
    void TreeView1_NodeClick(int node);
    void loadGrid(int32_t offerId);
    // Column 6's candidates of a row kind.
    QStringList FillCombo1(int kind) const;
    void FillColorType();
    void FillColor_Descr();
    // The colours the accessory texts of Blinds or Mosquito offer.
    QStringList addOnColours(const QString& table) const;
    // The colour frame's cell text.
    static QString colourFrameText(const QString& type, const QString& colour);

    // Gen_Comm: the copy with the grid's replacements. True when the new
    // offer was written.
    bool Gen_Comm_MouseDown();
    // The locked modules the last copy could not rebuild.
    QList<int32_t> notRebuilt;
    // What the last copy refused, which takes the keyboard back: the new
    // number, or the tree for a source offer that is not there.
    enum class Refused { None, Number, Source };
    Refused refused = Refused::None;

    // The replacements of one grid row on the open module.
    void applyRow(const ReplacementRow& r);

    // The window's language text.
    QString text(int n) const;
    bool showTooltips() const { return m_s.showTooltips; }
    db::Database* catalog() const { return m_s.catalog; }

private:
    void logError(const QString& routine, const QString& description) const;
    void copyRows(db::Database& offers, int32_t source, int32_t target);

    OfferBuildHost& m_host;
    SaveOfferAsServices m_s;
};

// The colours of one accessory text's "COLOR" lines, as the blind and net
// colour lists take them (blank and WHITE left out).
QStringList accessoryColours(const QString& accessories);

}  // namespace vx::offers
