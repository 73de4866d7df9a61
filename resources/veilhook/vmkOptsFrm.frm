object ObfOptsForm: TObfOptsForm
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Veilmark for .NET'
  ClientHeight = 163
  ClientWidth = 440
  Position = poScreenCenter
  object Label1: TLabel
    Left = 16
    Top = 16
    Caption = '&Select the assembly:'
    FocusControl = edtAssembly
  end
  object Label2: TLabel
    Left = 16
    Top = 76
    Caption = 'Select the output &directory or accept the default: '
    FocusControl = edtOutputDirectory
  end
  object edtAssembly: TEdit
    Left = 16
    Top = 32
    Width = 385
    Height = 21
    TabOrder = 0
  end
  object SpeedButton1: TSpeedButton
    Left = 402
    Top = 32
    Width = 23
    Height = 21
    Caption = '...'
    OnClick = SpeedButton1Click
  end
  object edtOutputDirectory: TEdit
    Left = 16
    Top = 92
    Width = 385
    Height = 21
    TabOrder = 1
  end
  object SpeedButton2: TSpeedButton
    Left = 402
    Top = 91
    Width = 23
    Height = 21
    Caption = '...'
    OnClick = SpeedButton2Click
  end
  object Button1: TButton
    Left = 264
    Top = 128
    Width = 75
    Height = 25
    Caption = '&Obfuscate'
    Default = True
    TabOrder = 2
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 352
    Top = 128
    Width = 75
    Height = 25
    Caption = '&Close'
    Cancel = True
    TabOrder = 3
    OnClick = Button2Click
  end
  object OpenDialog1: TOpenDialog
    DefaultExt = '.exe'
    Filter = 'Assembly (*.exe)|*.exe|Assembly (*.dll)|*.dll|All Files (*.*)|*.*'
    InitialDir = '.'
    Options = [ofHideReadOnly, ofFileMustExist, ofEnableSizing]
  end
end
