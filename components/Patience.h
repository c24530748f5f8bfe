// The wait windows of long synchronous operations: a picture above a text strip
// (TPatienter) or a small blue band with an icon (TPatience2). While the operation runs,
// every other window of the application is disabled; exactly those are enabled again.
#pragma once

#include "VekPanel.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// Disables the application's other visible, enabled windows and enables exactly them again.
class TFenetresDesactivees {
 public:
  void Desactiver(const QWidget* Sauf);
  void Reactiver();
  std::size_t Nombre() const { return Fenetres.size(); }

 private:
  std::vector<QPointer<QWidget>> Fenetres;
};

// The 170 x 165 picture of the wait window and the 32 x 29 "PATIENCE2" bitmap.
QImage ImagePatienter();
const QImage& ImagePatience2();

class TPatienter : public QWidget {
  Q_OBJECT

 public:
  TPatienter(QWidget* Owner, const QString& Message);
  ~TPatienter() override;
  // Shows a wait window with Message while Operation runs; its exception goes on to the caller.
  static void Executer(const QString& Message, const std::function<void()>& Operation);

  TVekPanel* Panel1;
  QLabel* Image1;
  TGraphicPanel* Texte;

  void FormShow();
  void FormHide();

 protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  TFenetresDesactivees Desactivees;
};

class TPatience2 : public QWidget {
  Q_OBJECT

 public:
  TPatience2(QWidget* Owner, const QString& Message);
  ~TPatience2() override;
  static void Executer(const QString& Message, const std::function<void()>& Operation);

  TVekPanel* Panel1;
  QLabel* Texte;
  QLabel* Image1;

  void FormShow();
  void FormHide();

 protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  TFenetresDesactivees Desactivees;
};
