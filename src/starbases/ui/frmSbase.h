// The starbase screen: the base of the current planet with its defence,
// tech levels, shipyard and primary orders, the planet's stock, the scan map
// around it, stepping from base to base, and the buttons that lead to the
// ship, planet, chart, scan, note and mineral windows.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/ui/window_placement.h"
#include "ships/ship_orders.h"
#include "starbases/base_orders.h"

namespace vk {

struct BaseScreenView;

class frmSbase : public PlacedScreen<frmSbase> {
    Q_OBJECT
public:
    frmSbase();

    // Frames of the right-hand column.
    platform::Frame* frImageButtons;
    platform::Frame* frPlanetScan;
    platform::Frame* frDefense;
    platform::Frame* frTechLevel;
    platform::Frame* frResources;
    platform::Frame* frOrders;
    platform::Frame* frBuild;
    platform::Frame* frButtons;

    // Above the map.
    platform::Label* lblPlanet;
    platform::Label* lblID;
    platform::Label* lblFcode;
    platform::Shape* ledNOTE;
    platform::Image* Image1;

    // The map's point.
    platform::Label* lblScan;
    platform::Label* lblDistance;

    // Defence.
    platform::CommandButton* cmdD10;
    platform::CommandButton* cmdDefense;
    platform::Label* lblDefense;
    platform::Label* lblDamage;
    platform::Label* lblFighters;

    // Tech levels.
    platform::HScrollBar* scrollEngines;
    platform::HScrollBar* scrollHulls;
    platform::HScrollBar* scrollWeapon;
    platform::HScrollBar* scrollTorpedoes;
    platform::Label* lblEtech;
    platform::Label* lblHtech;
    platform::Label* lblWtech;
    platform::Label* lblTtech;

    // The planet's stock.
    platform::Label* lblEleN;
    platform::Label* lblEleT;
    platform::Label* lblEleD;
    platform::Label* lblEleM;
    platform::Label* lblMoney;
    platform::Label* lblEleS;

    // Orders.
    platform::ComboBox* cbFixRecycle;
    platform::Label* lblFixRecycle;
    platform::Label* lblShipname;
    platform::ComboBox* cbPrimOrder;
    platform::CommandButton* cbBuildNew;
    platform::CommandButton* cmdLoadTorp;
    platform::CommandButton* cmdBuildTorp;

    // The ship build order.
    platform::Image* imgBuild;
    platform::Label* lbHull;
    platform::Label* lbEngins;
    platform::Label* lbWeapons;
    platform::Label* lbTorpedoes;

    // Buttons.
    platform::CommandButton* cmdSellAll;
    platform::CommandButton* cmdSell;
    platform::CommandButton* cmdChart;
    platform::CommandButton* cmdMineral;
    platform::CommandButton* cmdPlanet;
    platform::CommandButton* cmdShip;
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdHelp;
    platform::CommandButton* cmdNote;
    platform::SpinButton* spnBase;
    platform::CommandButton* cmdX;
    platform::CommandButton* cmdV;
    platform::CommandButton* cmdBuildTech;
    platform::CommandButton* cmdUpDateTech;

    std::int16_t SizingInProgress = 0;
    // The planet whose base the screen shows (its refresh sets it); 0 while
    // it shows none. The orders act only while it is the current planet.
    std::int16_t ShownBase = 0;

    // Public members other windows use.
    void cmdNorm_Click();
    void cmdClose_Click();
    void loadBaseMissions();
    void Updatestats(std::int16_t planetId);
    // The refresh's shipyard text: shows an order without choosing its ship again.
    void ShowShipyardText(const QString& text);

    // Handlers.
    void cmdResize_Click();
    void cmdShip_Click();
    void cmdPlanet_Click();
    void cmdChart_Click();
    void cmdV_Click();
    void cmdX_Click();
    void cmdNote_Click();
    void cmdMineral_Click();
    void cmdHelp_Click();
    void lblFcode_Click();
    void PicMap_MouseDown(int button, int shift, int x, int y);
    void cmdDefense_Click();
    void cmdD10_Click();
    void cbFixRecycle_Change();
    void cbPrimOrder_Change();
    void cmdSell_Click();
    void cmdSellAll_Click();
    void cbBuildNew_Click();
    void cmdBuildTorp_Click();
    void cmdLoadTorp_Click();
    void cmdBuildTech_Click();
    void cmdUpDateTech_Click();
    void UpgradeTech(TechKind kind);
    void TechBarChanged(TechKind kind);
    void StepToNextBase();
    void StepToPreviousBase();
    // The summary of the base's ship build order; the hull picture only with `picture`.
    void ShowBuildOrderSummary(bool picture);

    // Money display.
    void ShowBaseMoney();
    void ShowFundsAndSaveBase();
    // The figures of a view (DescribeBaseFigures): defence, damage, fighters,
    // tech levels and bars, minerals, money and supplies.
    void ShowFigures(const BaseScreenView& view);
    // The open screen shows the current planet's base as its opening fills it.
    void ShowAgain() override;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildControls();
    void ConnectControls();
    void SavePlacement();
    void WriteBaseRecords();
    void AfterClosing();
    void PressIfEnabled(platform::CommandButton* button);
    void PressIfVisible(platform::CommandButton* button);
    void ChooseShipyardShip(ShipyardChoice choice);
    void AfterDefenseOrder(bool bought);
    // The orders may act: the base shown is the current planet's own, and the
    // working records are its (nothing else is charged for it).
    bool OrdersReachShownBase() const;
    void StepToBase(StepDirection direction);
    platform::HScrollBar* BarOf(TechKind kind) const;
    platform::Label* LevelLabelOf(TechKind kind) const;
    void ShowTechLevel(TechKind kind);

    // The layout's column: its height at the frames' hints.
    int ColumnHeight() const;

    bool layoutArmed_ = false;
};

}  // namespace vk
