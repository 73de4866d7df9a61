object ClientDataForm: TClientDataForm
  Left = 250
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Client DataSet Data'
  ClientHeight = 265
  ClientWidth = 305
  Position = poScreenCenter
  OnCreate = FormCreate
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 289
    Height = 217
    Caption = ' Assign Data From '
    object DataSetList: TListBox
      Left = 12
      Top = 20
      Width = 265
      Height = 185
      Enabled = False
    end
  end
  object OkBtn: TButton
    Left = 60
    Top = 232
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    Enabled = False
    ModalResult = 1
    OnClick = OkBtnClick
  end
  object CancelBtn: TButton
    Left = 141
    Top = 232
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
  end
  object HelpBtn: TButton
    Left = 222
    Top = 232
    Width = 75
    Height = 25
    Caption = '&Help'
    OnClick = HelpBtnClick
  end
end
