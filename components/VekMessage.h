// The system's message box: a modal window on a picture chosen by the kind of message,
// with the product name, the message, the kind's name and a row of speed buttons; and the
// graphical implementation of the message and wait-window interface.
#pragma once

#include "Interaction.h"
#include "VekSpeedButton.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// The text of the top-left label: the executable's name until the program sets its own.
extern QString NomApplication;

// Holds the pictures of the message box and the screen's font scaling, measured once.
class TVekMessageJPEG : public QObject {
  Q_OBJECT

 public:
  explicit TVekMessageJPEG(QObject* Parent = nullptr);
  QImage ImageAlerte, ImageConfirmation, ImageConseil, ImageInformation;  // 494 x 232
  QImage ImageFeuRouge, ImageFeuOrange, ImageFeuVert;  // 18 x 19: normal and disabled glyphs on $C3C3C3
  QFont TestFont;                                      // "MS Sans Serif", 32 pixels
  float FacteurPolice = 1.0f;
};

// The hidden holder, created on first use and owned by the application.
TVekMessageJPEG& FicheMessageJPEG();

// Point size of the 32-pixel test font divided by 24 on a screen of Dpi dots per inch.
float FacteurPoliceDpi(int Dpi);
// A point size of the message box scaled by the factor (halves to the even neighbour).
int PointsEchelle(int Points, float Facteur);

class TVekMessageForm;
using RappelFicheMessage = std::function<void(TVekMessageForm* Fiche)>;

class TVekMessageForm : public QDialog {
  Q_OBJECT

 public:
  explicit TVekMessageForm(QWidget* Parent = nullptr);
  int HelpContext = 0;
  QString HelpFile;
  // Click of "&Aide": there is no help file to show a topic from.
  void AfficherAide();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // The box takes the keyboard as it appears, also where no window manager hands it over.
  void showEvent(QShowEvent* e) override;
  void reject() override;
};

// The button numbers of a set, in creation order.
std::vector<BoutonMessage> BoutonsDe(EnsembleBoutons Boutons);
// The result for a modal result, as the callers expect it from the buttons they offered.
int32_t ResultatMessage(int32_t ResultatModal, EnsembleBoutons Boutons);
// Width of the message label so that its last wrapped line is not very short.
int LargeurMessageAjustee(int LargeurMax, int NombreLignes, int Largeur);

// Builds the message window, not shown.
TVekMessageForm* CreerFicheMessage(const QString& Message, const QString& Titre, uint8_t Genre, EnsembleBoutons Boutons,
                                   const RappelFicheMessage& AvantAffichage = nullptr,
                                   const RappelFicheMessage& ApresFermeture = nullptr);
// Narrows and moves the message label when its widest line only just passes the label width.
void AjusterMessage(QLabel* Message);
// A message taller than its place scrolls there, whole: the label goes into a scroll area of
// the same place, with a vertical scroll bar. False, and nothing done, for a message that fits.
bool DefilerMessageLong(QLabel* Message);

// Shows the message box and returns the chosen button's result.
int32_t AfficherMessage(bool Afficher, const QString& Message, const QString& Titre, uint8_t Genre,
                        EnsembleBoutons Boutons, const RappelFicheMessage& AvantAffichage,
                        const RappelFicheMessage& ApresFermeture, int32_t ContexteAide);

// Puts the real message box and wait windows behind AfficherMessage, Patienter and Patienter2.
void InstallerInteractionGraphique();
