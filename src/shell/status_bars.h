#pragma once
// The main window's two status bars as plain models: StatusBarTop, a row of
// sixteen panels that work as buttons, and the bottom StatusBar1.

#include "shell/main_form_peers.h"
#include "shell/shell_services.h"

#include <QList>
#include <QString>

#include <functional>

namespace vx::shell {

// ViewLayer: the layer of the construction the drawing window works on
// (the program state's ViewMode).
enum ViewLayer { ViewConstruction = 0, ViewBlinds = 1, ViewMosquitoNets = 2 };

// Panel bevels with the former control's codes.
enum PanelBevel { BevelNone = 0, BevelInset = 1, BevelRaised = 2 };

// Pictures of the image list ImageList_Dimensions_Types.
enum DimensionPicture { PictureDimStyle1 = 1, PictureDimStyle2 = 2, PictureNoDimensions = 3 };

// The next dimension style of the drawing window: 0 -> 1 -> 2 -> 0.
int nextDimensionStyle(int style);
// The picture that shows a dimension style.
int dimensionStylePicture(int style);

class StatusBarTopModel {
public:
    static constexpr int kPanelCount = 16;
    enum Panel {
        PanelNew = 1, PanelOpen, PanelSave, PanelZoomIn, PanelZoomOut, PanelEqualWidths,
        PanelAlignBottoms, PanelAlignTops, PanelDimensions, PanelUndo, PanelRedo, PanelSpacer,
        PanelConstruction, PanelBlinds, PanelMosquitoNets, PanelInfo
    };
    static constexpr double kZoomStep = 1.2;

    struct PanelState {
        QString text;          // part of the design, not translated
        QString toolTip;
        bool hasPicture = true;
        int picture = 0;       // panel 9: a DimensionPicture
        int bevel = BevelRaised;
    };

    StatusBarTopModel(MainFormPeers peers, CommonServices services);
    // The windows come after the main window: the program hands them in as
    // they are created.
    void setPeers(const MainFormPeers& peers);
    void setServices(const CommonServices& services) { m_services = services; }

    // Panels are counted from 1.
    const PanelState& panel(int index) const;
    void setToolTip(int index, const QString& toolTip);
    // The panel of the last panel click (0 before the first).
    int rememberedPanel() const { return m_remembered; }

    // A panel whose command belongs to a subsystem that is not there is
    // disabled: a click does nothing.
    bool isAvailable(int index) const;

    // The event handlers of the bar.
    void PanelClick(int index);
    void Click();
    void DblClick();

    // Start-up: the current layer's panel inset, the other two raised.
    void showViewLayer(int layer);

    // Called with the panel's index after any change of its state.
    void setChangeListener(std::function<void(int)> listener) { m_listener = std::move(listener); }

private:
    PanelState& at(int index);
    void setBevel(int index, int bevel);
    void setPicture(int index, int picture);
    void panelClick(int index);
    void redraw();
    void viewLayer(int layer);
    void log(const char* handler);

    MainFormPeers m_peers;
    CommonServices m_services;
    QList<PanelState> m_panels;
    int m_remembered = 0;
    std::function<void(int)> m_listener;
};

// The bottom bar: its texts and pictures are written by the start-up and the
// module and offer code; the bar itself only raises its panels again.
class StatusBar1Model {
public:
    static constexpr int kPanelCount = 13;

    struct PanelState {
        QString text;
        int picture = 0;
        int bevel = BevelRaised;
    };

    StatusBar1Model();

    const PanelState& panel(int index) const;   // counted from 1
    void setText(int index, const QString& text);
    void setPicture(int index, int picture);
    void setBevel(int index, int bevel);

    void Click();

    void setChangeListener(std::function<void(int)> listener) { m_listener = std::move(listener); }

private:
    QList<PanelState> m_panels;
    std::function<void(int)> m_listener;
};

}  // namespace vx::shell
